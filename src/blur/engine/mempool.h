// The work context of one engine: every plane and record that the stages share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "blur/engine/bg_blur.h"
#include "blur/imaging/packed_image.h"
#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/colour_models.h"
#include "blur/segmentation/gradual_ring.h"
#include "blur/segmentation/point_list.h"
#include "blur/segmentation/template_match.h"

namespace cvdmft::blur {

// Owns cleared blocks from the handle's callbacks. Throws std::bad_alloc.
class PlaneStore {
public:
    explicit PlaneStore(const BgBlurHandle& handle);

    // The most pixels that a frame may have.
    size_t frame_capacity() const { return m_frame_capacity; }

    Plane half(size_t capacity = 0) { return plane(kHalfWidth, kHalfHeight, capacity); }
    Plane full() { return plane(kFullWidth, kFullHeight, 0); }
    uint8_t* frame() { return take(m_frame_capacity); }

private:
    Plane plane(int width, int height, size_t capacity);
    uint8_t* take(size_t size);

    void* (*m_alloc)(size_t);
    void (*m_free)(void*);
    size_t m_frame_capacity;
    std::vector<std::unique_ptr<void, void (*)(void*)>> m_blocks;
};

struct Mempool {
    explicit Mempool(const BgBlurHandle& handle);

    // Forgets what belongs to the person of the last stream. The planes keep their content.
    void reset_stream(size_t frame_pixels);

    YuvPlanes full() const { return {y_full, u_full, v_full}; }
    YuvPlanes full_orig() const { return {y_full_orig, u_full_orig, v_full_orig}; }
    YuvPlanes half() const { return {y_half, u_half, v_half}; }
    YuvPlanes smooth() const { return {y_smooth, u_smooth, v_smooth}; }

    PlaneStore store;
    Scratch scratch;

    // At the size of the frame at hand: the camera's picture, the result and its mask, and the last IR picture.
    uint8_t* y_in = store.frame();
    uint8_t* u_in = store.frame();
    uint8_t* v_in = store.frame();
    uint8_t* y_out = store.frame();
    uint8_t* u_out = store.frame();
    uint8_t* v_out = store.frame();
    uint8_t* fg_mask_out = store.frame();
    uint8_t* ir_frame = store.frame();

    // The picture that is blurred or restyled, and its sharp copy.
    Plane y_full = store.full();
    Plane u_full = store.full();
    Plane v_full = store.full();
    Plane y_full_orig = store.full();
    Plane u_full_orig = store.full();
    Plane v_full_orig = store.full();

    // The picture that is segmented. The next IR frame reads it as the blur and the effects leave it.
    Plane y_half = store.half();
    Plane u_half = store.half();
    Plane v_half = store.half();
    Plane y_smooth = store.half();
    Plane u_smooth = store.half();
    Plane v_smooth = store.half();
    PlaneBuffer<Triplet> interleaved{kHalfWidth, kHalfHeight};

    // The IR evidence.
    Plane ir_half = store.half();
    Plane rgb_y_ref = store.half();  // the last colour frame's luma
    Plane ir_diff = store.half();
    Plane ir_mask = store.half();
    Plane ir_mask_work = store.half();

    // Motion since the last frame, which moves the face box.
    Plane motion_y = store.half();
    Plane motion_u = store.half();
    Plane motion_v = store.half();
    Plane motion_map = store.half();

    // Motion since the frame before that, which outlines the head.
    Plane y_prev = store.half();
    Plane u_prev = store.half();
    Plane v_prev = store.half();
    Plane y_prev2 = store.half();
    Plane u_prev2 = store.half();
    Plane v_prev2 = store.half();
    Plane motion_half = store.half();
    Plane diff_u = store.half();
    Plane diff_v = store.half();

    // Where the head is, and what colours it has.
    TemplateRec head_template;
    MaskBox last_track_box;
    ColourModel hair_mean = kInitialHairModel;
    ColourModel skin_mean = kInitialSkinModel;
    Plane hair_prob_half = store.half();
    Plane skin_prob_half = store.half();

    // Edges inside the head box: horizontal, vertical, and the hair line that is found from them.
    Plane head_edges_x = store.half();
    Plane head_edges_y = store.half();
    Plane skin_map = store.half();

    // The head mask. `L_curve` and `ref_head_mask` lead while an outline from motion is valid, else the other two.
    bool curve_valid = false;
    point_list L_curve;
    point_list head_curve;
    Plane ref_head_mask = store.half();
    Plane head_mask = store.half();
    Plane head_mask_prev = store.half();
    GradualRing gradual_ring;

    // Frames for which the outline is still smoothed (1) and redrawn (2), and the masks are blended (3 and 4).
    static constexpr int kInitialSmoothHold = 32;
    static constexpr int kInitialRedrawHold = 24;
    int hold_1 = kInitialSmoothHold;
    int hold_2 = kInitialRedrawHold;
    int hold_3 = kInitialSmoothHold;
    int hold_4 = kInitialRedrawHold;

    // The results: where the picture stays sharp, and how little the rest is blurred. At the end of a frame
    // `fg_mask_half` holds a sample of every 4x4 block of `fg_mask_out`.
    Plane fg_mask_half = store.half(store.frame_capacity() / 16);
    Plane fg_mask_full = store.full();
    Plane depth_half = store.half();
    Plane depth_full = store.full();
};

}  // namespace cvdmft::blur
