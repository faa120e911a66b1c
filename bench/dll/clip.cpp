/*
 * Draws 30 frames of a scene beforehand, in colour and on request in infrared, and hands them out
 * as samples, so that playing them costs no drawing. Position folds a running frame number onto
 * the stored frames, and Truth draws the same moment again without noise.
 */
#include "bench/dll/clip.h"

#include <algorithm>

#include "host/check.h"
#include "imaging/frame.h"
#include "util/buffer_lock.h"
#include "util/samples.h"

namespace cvdmft::bench {
namespace {

using namespace host;

constexpr int kLength = 30;
constexpr int kDriverBuffers = 4;
// Enough movement, and hair dark enough in the infrared, to keep every stage of the blur at work.
constexpr SceneOptions kCleanScene{.sway = 0.25, .irHair = 12};
constexpr int kNoise = 4;

SceneOptions WithNoise(SceneOptions options) {
    options.noise = kNoise;
    return options;
}

}  // namespace

Clip::Clip(const VideoType& type, bool withInfrared)
    : m_size(type.size), m_scene(m_size.width, m_size.height, WithNoise(kCleanScene)) {
    for (int number = 0; number < kLength; ++number) {
        m_colour.push_back(ColourFrame(m_scene, number, type));
        if (withInfrared) {
            m_infrared.push_back(InfraredFrame(m_scene.Infrared(number).samples(), type));
        }
    }
    TouchBuffers();
}

ByteString Clip::Truth(int number) const {
    return Scene(m_size.width, m_size.height, kCleanScene).Yuy2(Position(number));
}

ComPtr<IMFSample> Clip::Deliver(const Frame& frame) {
    BufferLock buffer(m_buffers.TakeMemoryBuffer(static_cast<DWORD>(m_size.Yuy2Length())).Get());
    CopyBytes(frame.bytes, buffer.Room());
    buffer.SetLength(frame.bytes.size());
    const ComPtr<IMFSample> sample = MakeSample({.illumination = frame.illumination});
    Check(ReplaceBuffers(*sample, buffer.Buffer()), "filling a sample");
    return sample;
}

int Clip::Position(int number) {
    const int turn = kLength - 1;
    // For a non-negative number the index climbs from 0 to 29 and falls back: 29 gives 29, 30
    // gives 28, 57 gives 1 and 58 gives 0 again.
    return turn - std::abs(number % (2 * turn) - turn);
}

// So that their memory is not put down to the DLL.
void Clip::TouchBuffers() {
    const Frame blank{.bytes = ByteString(m_size.Yuy2Length())};
    ComPtr<IMFSample> held[kDriverBuffers];
    // All four samples are held at once, so the pool cannot serve them from one buffer.
    std::ranges::generate(held, [&] { return Deliver(blank); });
}

}  // namespace cvdmft::bench
