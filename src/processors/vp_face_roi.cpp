#include "processors/vp_face_roi.h"

#include "imaging/outline.h"
#include "util/registry.h"
#include "util/trace.h"

namespace cvdmft {

bool VP_FaceROI::UpdateROICoordinate(const FaceBox* face) {
    if (!face) {
        DbgPrintAt("ROICoordinate is NULL\n");
        return false;
    }
    m_face = *face;
    DbgPrintAt("ROI (%d, %d), (%d, %d)\n", m_face.top, m_face.left, m_face.bottom, m_face.right);
    return true;
}

void VP_FaceROI::OnPropertyChange(const PropertyChange&) {
    DbgPrintAt("enter\n");
}

void VP_FaceROI::ChangeMediaType(IMFMediaType*) {
    DbgPrintAt("enter\n");
}

bool VP_FaceROI::GetEnableProcess() {
    const bool enabled = ReadRegistryDWORD(m_state.keys.own, PropertySaveNames::kShowFaceRoi).value_or(0) != 0 &&
                         !m_state.isSensorCamera;
    m_bEnableProcess = enabled;
    DbgPrintAt("m_bEnableProcess %d\n", enabled);
    return enabled;
}

HRESULT VP_FaceROI::Process(BufferLock& frame, FrameSize size) {
    DbgPrintAt("enter\n");
    DrawOutline(frame.Data(), size, m_face, kOutlineRed);
    return S_OK;
}

HRESULT VP_FaceROI::Process(Bytes, FrameSize, Bytes) {
    DbgPrintAt("enter\n");
    return E_NOTIMPL;
}

void VP_FaceROI::TraceSampleProcess() const {
    DbgPrintAs("VP_FaceROI::Process", "VP_FaceROI Sample Process\n\n");
}

}  // namespace cvdmft
