// The denoiser's arithmetic written for reading, byte by byte, to hold the fast filters against.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "support/frames.h"

namespace cvdmft::test {

class PlainDenoiser {
public:
    PlainDenoiser(int width, int height) : reference(2 * width * height), m_width(width), m_height(height) {}

    void Weighted(Frame& frame, int gain, int floor, int64_t level, bool withChroma = true) {
        int chromaWeight = 0;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                const auto weightAt = [&](int i) {
                    const double scaled = static_cast<double>(std::abs(frame[i] - reference[i]) * gain * level);
                    return static_cast<int>(
                        std::min<int64_t>(static_cast<int64_t>(scaled / Distance(x, y)) + floor, 256));
                };
                const int i = Luma(x, y);
                Blend(frame, i, weightAt(i));
                chromaWeight = x % 2 == 0 ? weightAt(i + 1) : chromaWeight;
                Blend(frame, i + 1, withChroma ? chromaWeight : 256);
            }
        }
        reference = frame;
    }

    void LumaFast(Frame& frame, int level) {
        for (size_t i = 0; i < frame.size(); i += 2) {
            frame[i] = Truncated(frame[i], reference[i], 4 * level);
        }
        reference = frame;
    }

    void Block(Frame& frame, int level) {
        for (int y = 0; y + 1 < m_height; y += 2) {
            for (int x = 0; x + 1 < m_width; x += 2) {
                const int correction =
                    Truncated(frame[Luma(x, y)], reference[Luma(x, y)], 2 * level) - frame[Luma(x, y)];
                for (const int i : {Luma(x, y), Luma(x + 1, y), Luma(x, y + 1), Luma(x + 1, y + 1)}) {
                    frame[i] = std::clamp(frame[i] + correction, 0, 255);
                }
            }
        }
        reference = frame;
    }

    void Quality(Frame& frame, int64_t level) {
        const Frame input = frame;
        for (int y = 1; y < m_height - 1; ++y) {
            for (int x = 1; x < m_width - 1; ++x) {
                const int t1 = static_cast<int>(Distance(x, y) + 0.5);
                const int t2 = static_cast<int>(2 * Distance(x, y) + 0.5);
                Blend(frame, Luma(x, y), LumaWeight(ChangeOf(input, 0, x, y), t1, t2, level));
                Blend(frame, Luma(x, y) + 1, ChromaWeight(ChangeOf(input, 1, x / 2, y), 10));
                Blend(frame, Luma(x, y) + 3, ChromaWeight(ChangeOf(input, 3, x / 2, y), t2 + 14));
            }
        }
        reference = frame;
    }

    Frame reference;

private:
    struct Change {
        int mean;
        int detail;
    };

    int Luma(int x, int y) const { return 2 * (y * m_width + x); }

    double Distance(int x, int y) const {
        const int outer = (m_width / 2) * (m_width / 2);
        const int inner = m_width / 2 == m_height / 2 ? outer - 1 : (m_height / 2) * (m_height / 2);
        const int d = (x - m_width / 2) * (x - m_width / 2) + (y - m_height / 2) * (y - m_height / 2);
        return d < inner ? 1.0 : d >= outer ? 3.0 : static_cast<double>(d - inner) / (outer - inner) * 2.0 + 1.0;
    }

    void Blend(Frame& frame, int i, int weight) const {
        frame[i] = std::clamp(((256 - weight) * reference[i] + weight * frame[i] + 128) / 256, 0, 255);
    }

    static int Truncated(int now, int before, int slope) {
        const int weight = std::min(std::abs(now - before) * slope + 30, 256);
        return ((256 - weight) * before + weight * now) / 256;
    }

    // `offset` is the channel's first byte in a row: 0 for Y, 1 for U, 3 for V.
    Change ChangeOf(const Frame& input, int offset, int x, int y) const {
        const int step = offset == 0 ? 2 : 4;
        const int columns = 2 * m_width / step;
        const uint8_t* now = input.data() + offset;
        const uint8_t* before = reference.data() + offset;
        int sumNow = 0, sumBefore = 0, count = 0;
        for (int row = std::max(y - 15, 0); row < std::min(y + 16, m_height); ++row) {
            for (int column = std::max(x - 15, 0); column < std::min(x + 16, columns); ++column, ++count) {
                sumNow += now[Luma(0, row) + step * column];
                sumBefore += before[Luma(0, row) + step * column];
            }
        }
        const double divisor = offset == 0 ? 961 : count;
        const int meanNow = static_cast<int>(sumNow / divisor + 0.5);
        const int meanBefore = static_cast<int>(sumBefore / divisor + 0.5);
        const int i = Luma(0, y) + step * x;
        return {std::abs(meanNow - meanBefore), std::abs((now[i] - meanNow) - (before[i] - meanBefore))};
    }

    static int LumaWeight(Change change, int t1, int t2, int64_t level) {
        const auto [b, a] = change;
        if (b < t2 + 7) {
            const int w = static_cast<int>(std::clamp<int64_t>(8 * level * b + 30, 30, 256));
            return a < t1 + 5 ? w : a >= t1 + 10 ? 256 : std::min(w + (a - t1 - 5) * (256 - w) / 5, 256);
        }
        return b < t2 + 14 && a < t1 ? std::clamp((b - t2 + 3) * 20, 200, 256) : 256;
    }

    static int ChromaWeight(Change change, int limit) {
        if (change.mean < 5) {
            return change.detail < 3 ? 128 : change.detail < 6 ? change.detail * 15 + 83 : 256;
        }
        return change.mean < limit && change.detail <= 1 ? 200 : 256;
    }

    int m_width;
    int m_height;
};

}  // namespace cvdmft::test
