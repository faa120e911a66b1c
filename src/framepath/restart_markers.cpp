#include "framepath/restart_markers.h"

#include <algorithm>

#include "imaging/jpeg_markers.h"
#include "util/buffer_lock.h"
#include "util/trace.h"

namespace cvdmft {

static_assert(JpegMarkerState::kAbsent == ConvertOptions::kNoRestartMarkers &&
              JpegMarkerState::kPresent == ConvertOptions::kRestartMarkers);

void RestartMarkers::ForgetIfRequested(FrameSource source) {
    if (m_device.m_convertFlags) {
        DbgPrintAs(RoadName(source), "Set m_convertFlags/m_JpegMarkerFlag to 0 in AddSampleInternal fun\n");
        m_device.m_JpegMarkerFlag = m_learnt = JpegMarkerState::kNotLearnt;
    }
}

HRESULT RestartMarkers::ResaveJpegRestartMarker(IMFSample& sample, FrameFormat input, FrameFormat output) {
    if (input.code == FormatCode::Unknown || output.code == FormatCode::Unknown) {
        DbgPrint("<DMFT> direct return beacauose froamt is -1\n");
        return E_FAIL;
    }
    if (input.code != FormatCode::MJPG || output.code != FormatCode::MJPG) {
        return S_OK;
    }
    if (m_device.m_convertFlags.exchange(false)) {
        m_device.m_JpegMarkerFlag = m_learnt = JpegMarkerState::kNotLearnt;
    }
    if (m_learnt != JpegMarkerState::kNotLearnt) {
        return S_OK;
    }
    const BufferLock frame = LockFrame(sample, {"COutPin::ResaveJpegRestartMarker"});
    if (!frame) {
        return S_FALSE;
    }
    if (!StartsAsJpeg(frame.Data())) {
        return S_OK;  // Raw pixels say nothing of the camera's markers; the next JPEG is learnt from.
    }
    const bool found =
        CheckJpegRestartMarker(frame.Data().first(std::min(frame.Data().size(), input.size.Rgb24Length())));
    m_device.m_JpegMarkerFlag = m_learnt = found ? JpegMarkerState::kPresent : JpegMarkerState::kAbsent;
    return S_OK;
}

bool RestartMarkers::CheckJpegRestartMarker(ConstBytes jpeg) {
    constexpr const char* kName = "COutPin::CheckJpegRestartMarker";
    const RestartSearch search = FindJpegRestartInterval(jpeg);
    if (search.interval) {
        m_device.restartInterval = *search.interval;
        DbgPrintAs(kName, "JPEG restart marker interval is %d, return true.\n", *search.interval);
    } else if (search.reachedScan) {
        m_device.restartInterval = 0;
        DbgPrintAs(kName, "0xff == jpegPtr[0] && 0xda == jpegPtr[1], interval is %d, return false.\n", 0);
    }
    return search.interval.has_value();
}

// A decoded frame leaves in a two-dimensional buffer, whose rows run downward in every format.
ConvertOptions RestartMarkers::OptionsFor(FrameSource source) const {
    return {source == FrameSource::Decoder ? ConvertOptions::kTopDown : m_learnt, m_device.restartInterval};
}

void RestartMarkers::Trace(const char* function) const {
    DbgPrintAs(function, "Jpeg marker: Flag %d, interval %d\n", m_device.m_JpegMarkerFlag.load(),
               m_device.restartInterval.load());
}

}  // namespace cvdmft
