// The stages that a frame passes through, in their order.
#pragma once

#include <chrono>
#include <cstdint>

#include "blur/engine/mempool.h"
#include "blur/engine/param.h"
#include "blur/engine/tuning_file.h"
#include "blur/imaging/packed_image.h"

namespace cvdmft::blur {

// What the tracking of a colour frame hands to the foreground stages.
struct HeadTrack {
    MaskBox box;
    bool stable = false;     // the box is as wide as in the last frame
    bool still = false;      // little moves around the head
    bool new_curve = false;  // so much moves that the motion outlines the head
    bool no_hair = false;
    int side = 0;
};

// One frame on its way through the stages.
struct FrameContext {
    FrameContext(BgBlurHandle& handle, const BgBlurFrame& input)
        : param(*handle.param),
          mempool(*handle.mempool),
          tuning_reader(handle.tuning_reader),
          frame{input.frame, static_cast<int>(input.width), static_cast<int>(input.height)} {}

    // One of the work context's frame-size buffers.
    Plane frame_plane(uint8_t* buffer) const { return {buffer, frame.width, frame.height}; }

    int read_key(TuningSection section, const wchar_t* key, int fallback) const {
        return read_tuning(tuning_reader, section, key, fallback);
    }

    BgBlurParam& param;
    Mempool& mempool;
    const TuningReader& tuning_reader;
    const Yuy2Frame frame;
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    HeadTrack track;
};

struct Stage {
    const char* name;
    void (*run)(FrameContext&);
};

// Brings the IR picture onto the half grid, and evens out its exposure, emitter and lens.
void ir_transfer(FrameContext& context);
// What the emitter lights up beyond the last colour frame: near things.
void ir_difference(FrameContext& context);
void ir_binarization(FrameContext& context);
// Turns the tracked face into the head box, and restores the body below it.
void find_head(FrameContext& context);

inline constexpr Stage kIrRoad[] = {
    {"ir_transfer", ir_transfer},
    {"ir_diff", ir_difference},
    {"binarization", ir_binarization},
    {"Find_Head", find_head},
};

// Counts `head_cnt` up while the IR picture confirms a head, and down while it does not.
void head_presence(FrameContext& context);
// Brings the frame onto the work planes.
void rgb_transfer(FrameContext& context);
// Starts the foreground from the IR mask, follows the face, measures motion and fills the probability maps.
void head_tracking(FrameContext& context);
// The edges inside the head box, and the hair that they bound. Both rest while an outline from motion is valid.
void skin_enhance(FrameContext& context);
void roi_hair_enhance(FrameContext& context);
// Shapes the head mask and adds it to the foreground.
void fg_process(FrameContext& context);
// The blur weight `depth_full`, then the blend weight `fg_mask_full`.
void depth_create(FrameContext& context);
void finish_masks(FrameContext& context);
void blur_background(FrameContext& context);
void special_process(FrameContext& context);
// Lays the person over the background, at the work size and again at the frame's.
void blending(FrameContext& context);
// Rewrites the frame, and applies what works on the finished picture.
void write_back(FrameContext& context);

inline constexpr Stage kRgbRoad[] = {
    {"head_presence", head_presence},
    {"rgb_transfer", rgb_transfer},
    {"head_tracking", head_tracking},
    {"skin_enhance", skin_enhance},
    {"roi_hair_enhance", roi_hair_enhance},
    {"fg_process", fg_process},
    {"depth_create", depth_create},
    {"fg_process_1", finish_masks},
    {"BG_Blur", blur_background},
    {"Special_Process", special_process},
    {"Blending", blending},
    {"rgb_transfer_1", write_back},
};

}  // namespace cvdmft::blur
