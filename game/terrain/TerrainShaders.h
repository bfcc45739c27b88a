#pragma once

namespace Game
{
    // The content names of the three terrain shaders and the names of their parameters, kept here
    // once for everything that draws terrain geometry (the renderer, models that share the cut-out
    // form, moving block sets). All three come from one pair of sources (content/Shaders/Terrain.vsh
    // and Terrain.psh); the cut-out and transparent forms are made by macros.
    namespace TerrainShaders
    {
        inline constexpr const char* OpaqueShaderName = "Shaders/TerrainOpaque";
        inline constexpr const char* AlphaTestedShaderName = "Shaders/TerrainAlphaTested";
        inline constexpr const char* TransparentShaderName = "Shaders/TerrainTransparent";

        // Vector2 (x, z) subtracted from vertex x and z before the transform.
        inline constexpr const char* OriginOffset = "OriginOffset";
        // Matrix from origin-relative positions to clip space.
        inline constexpr const char* Transform = "Transform";
        // Vector3, the viewer's world position (fog distances).
        inline constexpr const char* ViewPosition = "ViewPosition";
        // The block atlas and its sampler.
        inline constexpr const char* Texture = "Texture";
        inline constexpr const char* SamplerState = "SamplerState";
        // Float, cut-out form only: texels with a lower alpha are discarded.
        inline constexpr const char* AlphaThreshold = "AlphaThreshold";
        // Float, multiplies the vertical part of every fog distance.
        inline constexpr const char* FogScale = "FogScale";
        // Vector3, the colour everything fades into.
        inline constexpr const char* FogColor = "FogColor";
        // Vector3 (bottom, top, density) of the horizontal fog layer.
        inline constexpr const char* FogLayer = "FogLayer";
        // Vector2 (start, 1 / (end - start)) of the distance fog.
        inline constexpr const char* FogRange = "FogRange";
    } // namespace TerrainShaders
} // namespace Game
