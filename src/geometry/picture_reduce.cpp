#include "picture_reduce.h"

#include <algorithm>
#include <vector>

namespace {

// How much of each source pixel along one axis falls into each target
// pixel, in units of 1 / (source * target): target pixel t covers source
// span [t * source, (t + 1) * source) of the axis scaled by target.
struct ACover {
    int first = 0;  // first source pixel
    std::vector<int64_t> weights;
};

std::vector<ACover> Covers(int source, int target)
{
    std::vector<ACover> covers(static_cast<size_t>(target));
    for (int t = 0; t < target; ++t) {
        const int64_t from = static_cast<int64_t>(t) * source;
        const int64_t to = from + source;
        ACover& c = covers[static_cast<size_t>(t)];
        c.first = static_cast<int>(from / target);
        for (int64_t s = c.first; s * target < to && s < source; ++s) {
            const int64_t low = std::max(from, s * target);
            const int64_t high = std::min(to, (s + 1) * target);
            c.weights.push_back(high - low);
        }
    }
    return covers;
}

bool Usable(const APictureRows& rows)
{
    return rows.bits != nullptr && rows.width > 0 && rows.height > 0 && rows.stride >= rows.width * 3;
}

}  // namespace

void ReduceByArea(const APictureRows& source, const APictureRows& target)
{
    if (!Usable(source) || !Usable(target))
        return;
    const std::vector<ACover> across = Covers(source.width, target.width);
    const std::vector<ACover> down = Covers(source.height, target.height);
    const int64_t total = static_cast<int64_t>(source.width) * source.height;
    for (int y = 0; y < target.height; ++y) {
        const ACover& rows = down[static_cast<size_t>(y)];
        uint8_t* out = target.bits + static_cast<size_t>(y) * target.stride;
        for (int x = 0; x < target.width; ++x) {
            const ACover& columns = across[static_cast<size_t>(x)];
            int64_t sum[3] = {0, 0, 0};
            for (size_t j = 0; j < rows.weights.size(); ++j) {
                const uint8_t* in = source.bits + static_cast<size_t>(rows.first + static_cast<int>(j)) * source.stride;
                for (size_t i = 0; i < columns.weights.size(); ++i) {
                    const int64_t w = rows.weights[j] * columns.weights[i];
                    const uint8_t* p = in + 3 * static_cast<size_t>(columns.first + static_cast<int>(i));
                    for (int k = 0; k < 3; ++k)
                        sum[k] += w * p[k];
                }
            }
            for (int k = 0; k < 3; ++k)
                out[3 * x + k] = static_cast<uint8_t>((sum[k] + total / 2) / total);
        }
    }
}

void ReduceToNearest(const APictureRows& source, const APictureRows& target)
{
    if (!Usable(source) || !Usable(target))
        return;
    for (int y = 0; y < target.height; ++y) {
        // The source pixel under the target pixel's centre.
        const int sy = static_cast<int>((2 * static_cast<int64_t>(y) + 1) * source.height / (2 * target.height));
        const uint8_t* in = source.bits + static_cast<size_t>(sy) * source.stride;
        uint8_t* out = target.bits + static_cast<size_t>(y) * target.stride;
        for (int x = 0; x < target.width; ++x) {
            const int sx = static_cast<int>((2 * static_cast<int64_t>(x) + 1) * source.width / (2 * target.width));
            std::copy_n(in + 3 * sx, 3, out + 3 * x);
        }
    }
}
