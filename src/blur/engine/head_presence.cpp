// The privacy counter: a person whom the IR picture does not confirm fades into the background.
#include <algorithm>
#include <cstdint>

#include "blur/engine/stages.h"
#include "blur/segmentation/box_statistics.h"
#include "blur/segmentation/face_regions.h"
#include "util/trace.h"

namespace cvdmft::blur {
namespace {

constexpr int kAlwaysShown = 64;
constexpr int kCountStep = 4;

// FACE_MIN_W_TH holds for frames of this width.
constexpr int kReferenceWidth = 1280;

bool face_too_narrow(const BgBlurParam& param, int frame_width) {
    // The threshold scales with the frame: 100 becomes 50 at a width of 640. The product is formed
    // in 64 bits, so it cannot overflow.
    return face_half_width(param.face_box) < int64_t{param.FACE_MIN_W_TH} * frame_width / kReferenceWidth;
}

// Whether the IR foreground covers enough of the columns of the face, from its top down to the picture's bottom.
bool head_present(const FrameContext& context) {
    constexpr int kEasedAboveCount = 12;
    constexpr int kEasedPercent = 10;
    constexpr uint8_t kLit = 200;

    const BgBlurParam& param = context.param;
    // A person already counted past 12 is held to a lower share, which keeps the result from
    // flickering around the threshold: with a ratio of 60, a count of 13 needs only more than 50
    // percent.
    const int percent =
        context.read_key(kAlgorithmSection, L"RATIO", 60) - (param.head_cnt > kEasedAboveCount ? kEasedPercent : 0);
    if (param.roi_box.top < 0) {
        return false;
    }
    const ConstPlane mask = context.mempool.ir_mask;
    const RoiRect box = with_rows(param.roi_box, param.roi_box.top, mask.height - 1);
    const int64_t area = sum_in_box(mask, box, [](int, int) { return 1; });
    // Compares products instead of dividing, so an empty box gives 0 > 0 and counts as absent. At
    // 60 percent, 601 lit pixels of 1000 suffice and 600 do not.
    return 100 * sum_in_box(mask, box, [mask](int x, int y) { return mask.at(x, y) > kLit; }) > area * percent;
}

void raise_head_count(BgBlurParam& param) {
    const int ceiling = param.head_cnt_ceiling + kHeadConfirmed;
    param.head_cnt += kCountStep;
    if (param.head_cnt > ceiling) {
        param.head_cnt = ceiling;
        // A level this high makes the test in `decay_head_count` hold for any mean below 265, so
        // the next decay takes at least 2 a frame until a lower level is recorded.
        param.private_diff = 255;
        param.first_flag = true;
    }
}

// The weaker the IR reflection, the faster.
void decay_head_count(BgBlurParam& param) {
    constexpr int kDiffMargin = 10;
    param.head_cnt -= 1;
    if (param.ir_diff_mean < param.private_diff + kDiffMargin) {
        // With a `private_diff` of 30 and an `IR_DIFF_LOW` of 20, a mean of 45 costs 1 in all, 35
        // costs 2 and 15 costs 4.
        param.head_cnt -= param.ir_diff_mean < param.IR_DIFF_LOW ? 3 : 1;
    }
    if (param.head_cnt < 0) {
        param.head_cnt = 0;
        // The lock lets the level be recorded once per fade; while it holds, the level below can
        // only sink.
        if (param.head_lock == 0) {
            param.head_lock = 1;
            param.private_diff = param.ir_diff_mean;
        }
    }
    if (param.head_lock == 1) {
        param.private_diff = std::min(param.private_diff, param.ir_diff_mean);
    }
}

void count_head(const FrameContext& context) {
    BgBlurParam& param = context.param;
    DbgPrint("<IR DIFF HEAD> DIFF : %d", param.ir_diff_mean);
    DbgPrint("<IR DIFF HEAD PRIVATE> DIFF : %d", param.private_diff);
    if (face_too_narrow(param, context.frame.width)) {
        param.face_flag = 0;
    }
    const bool present = head_present(context);
    if (!present) {
        // An absent head also decays below, so it costs 5 to 8 in one frame. Stopping at 0 here
        // still lets the decay go under 0 and close the lock.
        param.head_cnt = std::max(0, param.head_cnt - kCountStep);
    }
    if (present && param.face_flag == 1 && param.ir_diff_mean >= param.IR_DIFF_LOW) {
        raise_head_count(param);
    } else {
        decay_head_count(param);
    }
    DbgPrint("<HEAD CNT> CNT : %d", param.head_cnt);
    DbgPrint("<HEAD FLAG> CNT : %d", param.face_flag);
    DbgPrint("<HEAD PREV L>  : %d", param.prev_head_box.left);
    DbgPrint("<HEAD PREV R>  : %d", param.prev_head_box.right);
    // A confirmed head opens the lock, so that the next fade records a level of its own.
    if (param.head_cnt >= kHeadConfirmed) {
        param.head_lock = 0;
    }
}

}  // namespace

void head_presence(FrameContext& context) {
    BgBlurParam& param = context.param;
    DbgPrint("[IR DIFF] ir diff =%d\n", param.ir_diff_mean);
    DbgPrint("<FIRST> : %d", param.first_flag);
    if (param.PRIVATE_MODE == kPrivacyOff) {
        param.head_cnt = kAlwaysShown;
        param.head_lock = 0;
    } else if (param.PRIVATE_MODE == kPrivacyFollowHead) {
        count_head(context);
    }
}

}  // namespace cvdmft::blur
