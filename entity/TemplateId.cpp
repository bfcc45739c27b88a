#include "entity/TemplateId.h"

#include <random>

namespace Entities
{
    const TemplateId TemplateId::Empty{};

    TemplateId TemplateId::NewId()
    {
        thread_local std::mt19937_64 generator = []
        {
            std::random_device device;
            std::seed_seq seed{device(), device(), device(), device()};
            return std::mt19937_64(seed);
        }();
        std::uint64_t high = generator();
        std::uint64_t low = generator();
        TemplateId id;
        id.A = static_cast<std::uint32_t>(high >> 32);
        id.B = static_cast<std::uint16_t>(high >> 16);
        id.C = static_cast<std::uint16_t>((high & 0x0FFF) | 0x4000);
        for (int i = 0; i < 8; ++i)
            id.D[i] = static_cast<std::uint8_t>(low >> (i * 8));
        id.D[0] = static_cast<std::uint8_t>((id.D[0] & 0x3F) | 0x80);
        return id;
    }

    std::strong_ordering TemplateId::operator<=>(const TemplateId& other) const
    {
        if (auto c = A <=> other.A; c != 0)
            return c;
        if (auto c = B <=> other.B; c != 0)
            return c;
        if (auto c = C <=> other.C; c != 0)
            return c;
        for (int i = 0; i < 8; ++i)
            if (auto c = D[i] <=> other.D[i]; c != 0)
                return c;
        return std::strong_ordering::equal;
    }

    std::size_t TemplateIdHash::operator()(const TemplateId& id) const
    {
        std::uint64_t h = (static_cast<std::uint64_t>(id.A) << 32) ^ (static_cast<std::uint64_t>(id.B) << 16) ^ id.C;
        for (int i = 0; i < 8; ++i)
            h = (h ^ id.D[i]) * 0x100000001B3ull;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
}
