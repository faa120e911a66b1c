#include "controls/auto_controls.h"

#include "util/trace.h"

namespace cvdmft {

AutoStatus ReadAutoStatus(const TransformState& state) {
    AutoStatus status;
    status.hr = state.camera.extUnit->GetControl(CRV_EXT_3ASTS_CTL, status.bytes);
    return status;
}

AutoStatus PollConvergence(TransformState& state, AutoControl control) {
    ExtendedControlState::Convergence& convergence = state.controls.convergence;
    if (convergence.pollCount++ == 0) {
        convergence.busy = true;
    }
    const AutoStatus status = ReadAutoStatus(state);
    if (status.bytes[control] == AutoStatus::kSettled) {
        convergence = {};
    }
    return status;
}

void AwaitConvergence(TransformState& state, AutoControl control) {
    constexpr int kPolls = 5;
    for (int poll = 0; poll < kPolls; ++poll) {
        const uint8_t status = PollConvergence(state, control).bytes[control];
        DbgPrint("3asts  %d \n", status);
        if (status == AutoStatus::kSettled) {
            return;
        }
    }
    DbgPrint("<DMFT> reset Pollingtime! \n");
    state.controls.convergence = {};
}

}  // namespace cvdmft
