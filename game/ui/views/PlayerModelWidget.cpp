/*
 * Shows a player figure through a ModelWidget child that it sets up afresh at every measure.
 * Update turns presses into a rotation about the vertical axis and eases it back to zero after
 * release. MeasureOverride then picks the model, camera and texture and poses the head and arms
 * from noise. The model has to be set before the poses, because a change of model drops the bone
 * overrides.
 */
#include "game/ui/views/PlayerModelWidget.h"

#include "engine/core/Exceptions.h"
#include "engine/math/MathHelpers.h"
#include "engine/platform/Time.h"
#include "game/common/SimplexNoise.h"
#include "game/shell/content/SkinPackManager.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/views/ModelWidget.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace Game
{
    using Engine::Matrix;
    using Engine::Vector3;

    namespace
    {
        float Lerp(float a, float b, float u)
        {
            return a + (b - a) * u;
        }

        float Noise(float x, float frequency)
        {
            return SimplexNoise::OctavedNoise1(1, x, frequency, 2.0f, 0.5f, false);
        }

        // The clock of the animation: the frame's start shifted by the seed, within 10,000 s.
        float AnimationTime(int seed)
        {
            // The remainder is taken in double and only then narrowed: below 10,000 a float still
            // tells times about a millisecond apart. Seed 3 runs 3000 seconds ahead of seed 0.
            return static_cast<float>(std::fmod(Engine::Time::FrameStartTime + 1000.0 * seed, 10000.0));
        }
    } // namespace

    // modelView is a plain pointer to what modelViewOwner keeps alive, so the owner must stay
    // declared before it. skinCache starts at the widget's own cache and is never null.
    PlayerModelWidget::PlayerModelWidget()
        : modelViewOwner(std::make_shared<ModelWidget>()), modelView(modelViewOwner.get()), skinCache(&ownSkinCache)
    {
        modelView->UseAlphaThreshold(true);
        modelView->IsPerspective(true);
        Children().Add(modelViewOwner);
        IsHitTestVisible(false);
    }

    void PlayerModelWidget::SkinCache(SkinTextureCache* value)
    {
        if (value)
        {
            ownSkinCache.Clear();
            skinCache = value;
        }
        else
            skinCache = &ownSkinCache;
    }

    int PlayerModelWidget::Seed(int seed) const
    {
        if (seed > 0)
            return seed;
        // The widget's own: its address, folded into a positive number.
        auto bits = reinterpret_cast<std::uintptr_t>(this);
        // The result lies between 1 and 100,000. Zero means no animation and is filtered out by
        // the callers.
        return static_cast<int>((bits >> 4) % 100000u) + 1;
    }

    void PlayerModelWidget::Update()
    {
        WidgetInputState& input = Input();
        if (input.Press())
        {
            Engine::Vector2 press = *input.Press();
            if (dragPosition)
            {
                // A hundredth of a radian for each unit moved: a drag of 50 to the right adds 0.5.
                rotation += 0.01f * (press.X - dragPosition->X);
                dragPosition = press;
                input.Clear();
            }
            // Only a press that starts on the figure spins it, not one that slides onto it.
            else if (!pressHeld && HitTestGlobal(press) == this)
                dragPosition = press;
            // Set after the test above, which needs the value from the last update to tell a new
            // press from one that was already held.
            pressHeld = true;
        }
        else
        {
            pressHeld = false;
            dragPosition.reset();
            // Whole turns are dropped first, so that a figure spun round several times does not
            // unwind them all.
            rotation = Engine::MathHelpers::NormalizeAngle(rotation);
            // The decay depends on time, not on the frame rate: a tenth of the angle is left after
            // each second, so 1 radian falls to 0.1 and then to 0.01. Below that it is set to
            // zero, which the decay alone would only approach.
            if (std::fabs(rotation) > 0.01f)
                rotation *= std::pow(0.1f, Engine::Time::FrameDuration);
            else
                rotation = 0.0f;
        }
        modelView->ModelRotation(rotation == 0.0f ? Matrix::Identity : Matrix::CreateRotationY(rotation));
    }

    void PlayerModelWidget::MeasureOverride(Engine::Vector2 parentAvailableSize)
    {
        modelView->Model(useOuterModel ? SkinPackManager::GetSecondModelForClass(playerClass)
                                       : SkinPackManager::GetModelForClass(playerClass));
        bool first = playerClass == 0;
        if (cameraShot == 0)
        {
            modelView->ViewPosition(first ? Vector3(0.0f, 1.46f, -3.2f) : Vector3(0.0f, 1.39f, -3.04f));
            modelView->ViewTarget(first ? Vector3(0.0f, 0.9f, 0.0f) : Vector3(0.0f, 0.86f, 0.0f));
        }
        else if (cameraShot == 1)
        {
            modelView->ViewPosition(first ? Vector3(0.0f, 1.5f, -1.05f) : Vector3(0.0f, 1.43f, -1.0f));
            modelView->ViewTarget(first ? Vector3(0.0f, 1.5f, 0.0f) : Vector3(0.0f, 1.43f, 0.0f));
        }
        else
            throw Engine::InvalidOperationException("The player model's camera shot is not 0 or 1.");
        modelView->ViewFov(0.57f);
        // The outer model takes its own texture and ignores the skin. Otherwise a skin name wins
        // over a texture set directly.
        if (useOuterModel)
            modelView->TextureOverride(outerModelTexture);
        else if (!characterSkinName.empty())
            modelView->TextureOverride(skinCache->GetTexture(characterSkinName));
        else
            modelView->TextureOverride(texture);
        if (animateHeadSeed != 0)
        {
            float t = AnimationTime(Seed(animateHeadSeed));
            // The shifts of 100 and 200 read stretches of the noise far apart, so that yaw and
            // pitch do not move together. A noise value of 0.5 gives a yaw of 0.
            float yaw = Lerp(-0.75f, 0.75f, Noise(t + 100.0f, 0.2f));
            float pitch = Lerp(-0.5f, 0.5f, Noise(t + 200.0f, 0.17f));
            // The figures' bones stand with their z axis up: the head turns about it and nods about x.
            modelView->SetBoneTransform(HeadBoneName, Matrix::CreateRotationX(pitch) * Matrix::CreateRotationZ(yaw));
        }
        if (!useOuterModel && animateHandsSeed != 0)
        {
            float t = AnimationTime(Seed(animateHandsSeed));
            // The ranges of a1 and a2 have opposite signs, so the arms lean in mirrored
            // directions. Four separate shifts keep their movements independent.
            float a1 = Lerp(0.2f, 0.0f, Noise(t + 100.0f, 0.7f));
            float b1 = Lerp(-0.3f, 0.3f, Noise(t + 200.0f, 0.7f));
            float a2 = Lerp(-0.2f, 0.0f, Noise(t + 300.0f, 0.7f));
            float b2 = Lerp(-0.3f, 0.3f, Noise(t + 400.0f, 0.7f));
            modelView->SetBoneTransform(FirstArmBoneName, Matrix::CreateRotationX(b1) * Matrix::CreateRotationY(a1));
            modelView->SetBoneTransform(SecondArmBoneName, Matrix::CreateRotationX(b2) * Matrix::CreateRotationY(a2));
        }
        // Comes last, since the child asks to be drawn only if it has a model when it is measured.
        CanvasWidget::MeasureOverride(parentAvailableSize);
    }
} // namespace Game
