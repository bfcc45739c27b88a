/*
 * Builds small COLLADA documents as text and decodes binary buffers, so tests can write geometry
 * by hand and check the vertex and index bytes made from it. Pieces from SourceXml are meant to go
 * inside the geometry markup handed to DocumentXml, which wraps it with an asset header, a scene
 * and the reference joining them. FloatAt and IndexAt work on raw bytes and do no bounds checks.
 */
#pragma once

#include "engine/media/data/ModelData.h"

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace Tests
{
    // A COLLADA document around the given geometry library body and visual scene body.
    inline std::string DocumentXml(const std::string& geometries, const std::string& nodes, const std::string& unit = "1")
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<!-- made by hand -->\n"
               "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
               "  <asset><contributor/><unit name=\"centimeter\" meter=\"" + unit + "\"/><up_axis>Z_UP</up_axis></asset>\n"
               "  <library_geometries>" + geometries + "</library_geometries>\n"
               "  <library_visual_scenes><visual_scene id=\"Scene\" name=\"Scene\">" + nodes + "</visual_scene></library_visual_scenes>\n"
               "  <scene><instance_visual_scene url=\"#Scene\"/></scene>\n"
               "</COLLADA>\n";
    }

    // A float source with an accessor of the given stride.
    inline std::string SourceXml(const std::string& id, const std::string& values, int stride)
    {
        // The accessor refers to the array by id plus "-array", so both places must change
        // together.
        return "<source id=\"" + id + "\"><float_array id=\"" + id + "-array\">" + values +
               "</float_array><technique_common><accessor source=\"#" + id + "-array\" stride=\"" + std::to_string(stride) +
               "\"/></technique_common></source>";
    }

    inline float FloatAt(const std::vector<std::uint8_t>& bytes, std::size_t offset)
    {
        float value;
        // The offset is in bytes and may be unaligned, which is why the value is copied rather
        // than read through a cast pointer.
        std::memcpy(&value, bytes.data() + offset, 4);
        return value;
    }

    // The index counts 16-bit elements, not bytes, low byte first: bytes 34 12 (hex) read as
    // 0x1234.
    inline int IndexAt(const std::vector<std::uint8_t>& bytes, std::size_t index)
    {
        return bytes[2 * index] | (bytes[2 * index + 1] << 8);
    }
}
