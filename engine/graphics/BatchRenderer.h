/*
 * Finds or creates batches by their full key, owns them and draws them layer by layer. A Get
 * method fills in null states, then the matching Find method scans the cache of its kind; a miss
 * builds a batch and passes it to Add, which stores the owner in one common list and a raw pointer
 * in the cache. Add only notes when the layer order is broken, and the next flush sorts. Batches
 * are never removed, so the raw pointers hold for the renderer's lifetime.
 */
#pragma once

#include "engine/core/Exceptions.h"
#include "engine/graphics/PrimitiveBatch.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <type_traits>
#include <vector>

namespace Engine
{
    // The states a batch renderer gives a batch whose caller passed null (no culling with scissor,
    // premultiplied alpha, linear clamp; the engine's built-in font); depth and stencil each renderer
    // chooses itself.
    namespace BatchDefaults
    {
        const std::shared_ptr<RasterizerState>& Or(const std::shared_ptr<RasterizerState>& state);
        const std::shared_ptr<BlendState>& Or(const std::shared_ptr<BlendState>& state);
        const std::shared_ptr<SamplerState>& Or(const std::shared_ptr<SamplerState>& state);
        std::shared_ptr<GlyphFont> Or(const std::shared_ptr<GlyphFont>& font);
    }

    // Hands out batches by key (layer, states, texture or font) and flushes them in layer order.
    // Batches live as long as the renderer, so a key asked for every frame always yields the same
    // batch with its already grown lists. Keys compare state objects by identity.
    template <typename TSolid, typename TTextured, typename TText>
    class BatchRenderer
    {
        // The lookups are written against these three kinds, and Add stores each new batch as a
        // PrimitiveBatch.
        static_assert(std::is_base_of_v<SolidBatch, TSolid>);
        static_assert(std::is_base_of_v<TexturedBatch, TTextured>);
        static_assert(std::is_base_of_v<TextBatch, TText>);

    public:
        // The given state becomes part of the key of each batch requested with a null depth state,
        // since OrDefault hands it on unchanged.
        explicit BatchRenderer(std::shared_ptr<DepthStencilState> defaultDepthStencilState)
            : defaultDepthStencilState(std::move(defaultDepthStencilState))
        {
        }
        // The caches point at batches this object owns, so a copied cache would point into another
        // renderer.
        BatchRenderer(const BatchRenderer&) = delete;
        BatchRenderer& operator=(const BatchRenderer&) = delete;
        virtual ~BatchRenderer() = default;

        // The renderer keeps ownership of the returned batch, so callers must not delete it. They
        // should also leave its key fields alone: a changed Layer or state makes later lookups
        // miss the batch, and a changed Layer does not set needsSort.
        TSolid* GetSolidBatch(int layer = 0, const std::shared_ptr<DepthStencilState>& depthStencilState = nullptr,
                              const std::shared_ptr<RasterizerState>& rasterizerState = nullptr,
                              const std::shared_ptr<BlendState>& blendState = nullptr)
        {
            return FindSolidBatch(layer, OrDefault(depthStencilState), BatchDefaults::Or(rasterizerState),
                                  BatchDefaults::Or(blendState));
        }

        // The texture has no default: a null one throws before a batch is created.
        TTextured* GetTexturedBatch(const std::shared_ptr<Texture>& texture, bool useAlphaTest = false, int layer = 0,
                                    const std::shared_ptr<DepthStencilState>& depthStencilState = nullptr,
                                    const std::shared_ptr<RasterizerState>& rasterizerState = nullptr,
                                    const std::shared_ptr<BlendState>& blendState = nullptr,
                                    const std::shared_ptr<SamplerState>& samplerState = nullptr)
        {
            return FindTexturedBatch(texture, useAlphaTest, layer, OrDefault(depthStencilState),
                                     BatchDefaults::Or(rasterizerState), BatchDefaults::Or(blendState),
                                     BatchDefaults::Or(samplerState));
        }

        // A null font means the engine's built-in font.
        TText* GetTextBatch(const std::shared_ptr<GlyphFont>& font = nullptr, int layer = 0,
                            const std::shared_ptr<DepthStencilState>& depthStencilState = nullptr,
                            const std::shared_ptr<RasterizerState>& rasterizerState = nullptr,
                            const std::shared_ptr<BlendState>& blendState = nullptr,
                            const std::shared_ptr<SamplerState>& samplerState = nullptr)
        {
            // The font returned by Or is a temporary that lives until this call ends; a new batch
            // copies the pointer and so keeps the font alive.
            return FindTextBatch(BatchDefaults::Or(font), layer, OrDefault(depthStencilState),
                                 BatchDefaults::Or(rasterizerState), BatchDefaults::Or(blendState),
                                 BatchDefaults::Or(samplerState));
        }

        // Passes Vector4::One as the colour. With the default INT_MAX no layer can exceed the
        // limit, so all layers are drawn.
        void Flush(const Matrix& matrix, bool clearAfterFlush, int maxLayer = INT_MAX)
        {
            Flush(matrix, clearAfterFlush, maxLayer, Vector4::One);
        }

        // Flushes the non-empty batches of layer <= maxLayer in ascending layer order; batches of one
        // layer go in creation order. Higher layers keep their geometry.
        void Flush(const Matrix& matrix, bool clearAfterFlush, int maxLayer, const Vector4& color)
        {
            // Sorting waits until here so that several batches added out of order cost one sort.
            if (needsSort)
            {
                needsSort = false;
                // Stability keeps creation order within a layer: batches created with layers 0, 5,
                // 2, 5 end up as 0, 2, 5, 5, with the older 5 first.
                std::stable_sort(batches.begin(), batches.end(),
                                 [](const auto& a, const auto& b) { return a->Layer < b->Layer; });
            }
            for (const auto& batch : batches)
            {
                // Stopping at the first higher layer is right only because the list is sorted:
                // with layers 0, 2, 5 and maxLayer 2, the loop ends at 5.
                if (batch->Layer > maxLayer)
                    break;
                // Batches outlive the frame that asked for them, so unused ones stay in the list
                // and are passed over here.
                if (batch->IsEmpty())
                    continue;
                batch->Flush(matrix, color, clearAfterFlush);
            }
        }

        // Drops all queued geometry without drawing.
        void Clear()
        {
            // Covers layers that an earlier flush left out because of maxLayer. The batches
            // themselves remain, so pointers handed out stay valid.
            for (const auto& batch : batches)
                batch->Clear();
        }

        // True from the moment a batch is added behind one of a higher layer until the next flush;
        // in that time Batches() is not yet in flush order.
        bool NeedsSort() const { return needsSort; }
        // Every batch in flush order.
        const std::vector<std::unique_ptr<PrimitiveBatch>>& Batches() const { return batches; }
        // The batches of each kind, most recently asked for first.
        const std::vector<TSolid*>& SolidBatches() const { return solidCache; }
        const std::vector<TTextured*>& TexturedBatches() const { return texturedCache; }
        const std::vector<TText*>& TextBatches() const { return textCache; }

    private:
        // Yields a reference to the argument or to the member, so choosing the state copies no
        // shared_ptr.
        const std::shared_ptr<DepthStencilState>& OrDefault(const std::shared_ptr<DepthStencilState>& state) const
        {
            return state ? state : defaultDepthStencilState;
        }

        // Scans from the most recently requested batch, so repeated requests for one key hit at
        // index 0. Each field compared here must also be set on a new batch, or the next request
        // would miss it and create a duplicate.
        TSolid* FindSolidBatch(int layer, const std::shared_ptr<DepthStencilState>& depthStencilState,
                               const std::shared_ptr<RasterizerState>& rasterizerState,
                               const std::shared_ptr<BlendState>& blendState)
        {
            for (size_t i = 0; i < solidCache.size(); ++i)
            {
                TSolid* batch = solidCache[i];
                // Two state objects with equal settings but different addresses give two batches,
                // so callers should share state objects.
                if (batch->Layer == layer && batch->DepthStencilState == depthStencilState &&
                    batch->RasterizerState == rasterizerState && batch->BlendState == blendState)
                    return MoveToFront(solidCache, i);
            }
            // The key is filled in before Add, because Add reads Layer to decide whether a sort is
            // due.
            auto batch = std::make_unique<TSolid>();
            batch->Layer = layer;
            batch->DepthStencilState = depthStencilState;
            batch->RasterizerState = rasterizerState;
            batch->BlendState = blendState;
            return Add(solidCache, std::move(batch));
        }

        TTextured* FindTexturedBatch(const std::shared_ptr<Texture>& texture, bool useAlphaTest, int layer,
                                     const std::shared_ptr<DepthStencilState>& depthStencilState,
                                     const std::shared_ptr<RasterizerState>& rasterizerState,
                                     const std::shared_ptr<BlendState>& blendState,
                                     const std::shared_ptr<SamplerState>& samplerState)
        {
            // Checked before the search, so null never becomes part of a key.
            if (!texture)
                throw ArgumentNullException("texture");
            for (size_t i = 0; i < texturedCache.size(); ++i)
            {
                TTextured* batch = texturedCache[i];
                // Alpha testing belongs to the key: one texture requested with and without it
                // yields two batches.
                if (batch->Texture == texture && batch->UseAlphaTest == useAlphaTest && batch->Layer == layer &&
                    batch->DepthStencilState == depthStencilState && batch->RasterizerState == rasterizerState &&
                    batch->BlendState == blendState && batch->SamplerState == samplerState)
                    return MoveToFront(texturedCache, i);
            }
            auto batch = std::make_unique<TTextured>();
            batch->Layer = layer;
            batch->DepthStencilState = depthStencilState;
            batch->RasterizerState = rasterizerState;
            batch->BlendState = blendState;
            batch->UseAlphaTest = useAlphaTest;
            batch->Texture = texture;
            batch->SamplerState = samplerState;
            return Add(texturedCache, std::move(batch));
        }

        // Works like the textured lookup, with the font in place of the texture and no alpha test
        // flag in the key.
        TText* FindTextBatch(const std::shared_ptr<GlyphFont>& font, int layer,
                             const std::shared_ptr<DepthStencilState>& depthStencilState,
                             const std::shared_ptr<RasterizerState>& rasterizerState,
                             const std::shared_ptr<BlendState>& blendState,
                             const std::shared_ptr<SamplerState>& samplerState)
        {
            // GetTextBatch has already replaced a null font, so this fires only if the default
            // font is null too.
            if (!font)
                throw ArgumentNullException("font");
            for (size_t i = 0; i < textCache.size(); ++i)
            {
                TText* batch = textCache[i];
                if (batch->Font == font && batch->Layer == layer && batch->DepthStencilState == depthStencilState &&
                    batch->RasterizerState == rasterizerState && batch->BlendState == blendState &&
                    batch->SamplerState == samplerState)
                    return MoveToFront(textCache, i);
            }
            auto batch = std::make_unique<TText>();
            batch->Layer = layer;
            batch->DepthStencilState = depthStencilState;
            batch->RasterizerState = rasterizerState;
            batch->BlendState = blendState;
            batch->Font = font;
            batch->SamplerState = samplerState;
            return Add(textCache, std::move(batch));
        }

        // Rotates the range from the front through index by one place, leaving the others in their
        // relative order: A B C D with index 2 becomes C A B D.
        template <typename T>
        static T* MoveToFront(std::vector<T*>& cache, size_t index)
        {
            // Read before the rotation, after which this index holds another batch.
            T* batch = cache[index];
            if (index > 0)
                std::rotate(cache.begin(), cache.begin() + static_cast<std::ptrdiff_t>(index),
                            cache.begin() + static_cast<std::ptrdiff_t>(index) + 1);
            return batch;
        }

        // Takes ownership of a batch whose Layer is already set, and returns the raw pointer that
        // callers use.
        template <typename T>
        T* Add(std::vector<T*>& cache, std::unique_ptr<T> batch)
        {
            // Comparing with the last batch is enough: a list with no descending neighbours is
            // sorted. After layers 0 and 5, adding 2 sets the flag, and it stays set until a flush
            // sorts.
            if (!batches.empty() && batches.back()->Layer > batch->Layer)
                needsSort = true;
            // Taken before the move below, which leaves batch null.
            T* result = batch.get();
            cache.insert(cache.begin(), result);
            batches.push_back(std::move(batch));
            return result;
        }

        std::shared_ptr<DepthStencilState> defaultDepthStencilState;
        // The owning list. Sorting and growth move only the unique_ptrs, so the batches keep their
        // addresses and the caches stay correct.
        std::vector<std::unique_ptr<PrimitiveBatch>> batches;
        // The three caches own nothing and are ordered by last request, not by layer.
        std::vector<TSolid*> solidCache;
        std::vector<TTextured*> texturedCache;
        std::vector<TText*> textCache;
        bool needsSort = false;
    };
}
