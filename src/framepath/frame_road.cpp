/*
 * Takes a frame from its arrival at a pin to the format in which it is queued, or drops it. Carry
 * lets the pacer judge the frame first, then decides on privacy once and sends it down the privacy
 * path or the live path. The live path goes through the processor chain by way of YUY2 where a
 * processor is on and the formats allow it, and straight to the output format otherwise. A live
 * frame that fails may be replaced by the last good one, so whatever ends or hides the live
 * picture must also forget that one.
 */
#include "framepath/frame_road.h"

#include "processors/vp_blur.h"
#include "processors/vp_privacy.h"
#include "util/frame_metadata.h"
#include "util/result.h"
#include "util/samples.h"
#include "util/worker_thread.h"

namespace cvdmft {

// The members are built in the order of their declaration, not of this list. The markers and work
// buffers must stay declared before the converter, and the hand-off and face thread before the
// members that are given them.
FrameRoad::FrameRoad(IStreamServices& services, const ProcessorChain& chain)
    : m_services(services),
      m_chain(chain),
      m_markers(services.State().jpegMarker),
      m_converter(services.State().m_deviceConfig, m_markers, m_work),
      m_faces(services, chain, m_handOff),
      m_coverMode(services, m_faces),
      m_frameStopWatch(services),
      m_driver(services, chain, m_handOff, m_faces, m_work) {}

// Leaves the mark of decoding under privacy alone, as a new type alone does not show that the
// decoder is empty; only NoteFlush clears it.
void FrameRoad::SetTypes(IMFMediaType* inputType, IMFMediaType* outputType, bool photoPin) {
    m_outputType = outputType;
    m_input = FrameFormatOf(inputType);
    m_output = FrameFormatOf(outputType);
    m_photoPin = photoPin;
    m_pacer.SetFrameRate(FrameRateOf(inputType));
    m_handOff.m_frameRate = m_pacer.FramesPerSecond();
    m_markers.Forget();
    ForgetFrames();
}

void FrameRoad::NoteFlush() {
    m_decodingUnderPrivacy = false;
    ForgetFrames();
}

// Afterwards RepeatLastFrame has nothing to repeat until another live frame has been converted
// into a new buffer.
void FrameRoad::ForgetFrames() {
    m_lastGoodFrame.Reset();
    m_converter.ForgetFrames();
    m_packer.Clear();
}

// Also clears the pacer's times, so that the next stream's first frame is not judged by the time
// spent on this stream's last one.
void FrameRoad::StopPrivacyThread() {
    m_pacer.ForgetLastFrame();
    m_coverMode.StopPrivacyThread();
}

// Privacy is noted as the frame enters the decoder, since it may have ended by the time the frame
// comes out. The mark stays set for the frames that follow, until the flush.
void FrameRoad::InspectEncodedFrame(IMFSample& sample) {
    if (IsPrivacyDemanded()) {
        m_decodingUnderPrivacy = true;
    }
    m_markers.ResaveJpegRestartMarker(sample, m_input, m_output);
}

HRESULT FrameRoad::Carry(ComPtr<IMFSample>& sample, uint32_t irFlag, FrameSource source) {
    const bool decoded = source == FrameSource::Decoder;
    // A decoded frame is described by what it holds and not by the input type: for MJPG at
    // 1920x1080 it is YUY2 at 1920x1080.
    Frame frame{sample, irFlag, source, decoded ? FrameFormat{FormatCode::YUY2, m_input.size} : m_input};
    NoteArrival(frame);

    const TransformState& state = m_services.State();
    const PacedFrame paced{source, irFlag, state.m_bSupportBgBlur, state.m_bBgBlurProperty_Ctrl != 0};
    // Comes after NoteArrival, so that a dropped frame still shows the stop watch that the camera
    // is alive, and before any conversion, so that a drop costs little.
    if (!m_pacer.Admit(paced, FrameClock::Now())) {
        return DMFT_E_FRAME_DROPPED;
    }
    StartWatchThreads(frame);
    // A decoded frame is past this step: InspectEncodedFrame did it while the frame was still
    // encoded.
    if (!decoded) {
        m_markers.ResaveJpegRestartMarker(*sample, m_input, m_output);
    }

    const bool privacy = DecidePrivacy(source);
    m_wasLive = !privacy;
    auto* const blur = m_chain.Find<VP_Blur>();
    m_handOff.m_bBlurActive = blur && blur->GetEnableProcess();
    const bool anyProcessor = m_driver.AnyProcessorEnabled();
    // Compared with S_OK because S_FALSE, which passes for success in FAILED, also means that
    // there is no frame to queue. Finish is then skipped.
    if ((privacy ? ShowPrivacyPicture(frame) : ShowLivePicture(frame, anyProcessor)) != S_OK) {
        return DMFT_E_FRAME_DROPPED;
    }
    m_pacer.Finish(paced, FrameClock::Now());
    return S_OK;
}

void FrameRoad::NoteArrival(const Frame& frame) {
    m_markers.ForgetIfRequested(frame.source);
    const DWORD threadId = GetCurrentThreadId();
    DbgPrintAs(frame.Road(), "m_threadId %d, cur threadId %d\n", threadId, threadId);
    if (!m_threadIds.contains(threadId)) {
        // The frame server's pool brings new threads for as long as it runs; those that have ended are let go of
        // here, as their ids would otherwise stay for good.
        std::erase_if(m_threadIds, [](DWORD id) { return !IsThreadAlive(id); });
        m_threadIds.insert(threadId);
    }
    DbgPrintAs(frame.Road(), "total thread id num:%d\n", static_cast<int>(m_threadIds.size()));
    m_frameStopWatch.NoteFrame();
}

void FrameRoad::StartWatchThreads(const Frame& frame) {
    if (m_services.State().m_deviceConfig.detectFrameStop && m_frameStopWatch.CanStart()) {
        DbgPrintAs(frame.Road(), "Create ThreadFrameStopDetectProc\n\n");
        m_frameStopWatch.Start();
    }
    m_coverMode.StartCoverModeThread();
}

// Without a privacy processor in the chain this is false even when the shutter picture is asked
// for, as nothing could draw it.
bool FrameRoad::IsPrivacyDemanded() const {
    auto* const privacy = m_chain.Find<VP_Privacy>();
    return privacy && (privacy->GetEnableProcess() || m_services.State().privacy.shutterPicture);
}

bool FrameRoad::DecidePrivacy(FrameSource source) {
    const bool decoded = source == FrameSource::Decoder;
    if (!IsPrivacyDemanded() && !(decoded && m_decodingUnderPrivacy)) {
        return false;
    }
    // Not tested for null: both ways to this line need a privacy processor, since the mark is set
    // only when IsPrivacyDemanded has found one. The chain must therefore keep it while the mark
    // is set.
    auto* const privacy = m_chain.Find<VP_Privacy>();
    if (decoded) {
        privacy->SetMode(VP_Privacy::Mode::InPlace, ConvertOptions::kTopDown);
    } else {
        privacy->SetMode(VP_Privacy::Mode::NewBuffer, 0);
    }
    return true;
}

HRESULT FrameRoad::ShowPrivacyPicture(Frame& frame) {
    // Comes first, so that a live frame that fails after privacy has ended cannot bring back a
    // picture from before it.
    ForgetFrames();
    RemovePictureMetadata(*frame.sample);
    return RunChain(frame, true);
}

HRESULT FrameRoad::ShowLivePicture(Frame& frame, bool anyProcessor) {
    // Kept to tell at the end whether the frame leaves in the buffer it came in.
    const ComPtr<IMFMediaBuffer> arrived = FirstBufferOf(*frame.sample);
    const bool useChain = anyProcessor && CanPassThroughYuy2(frame.format, m_output);
    const bool wantsFaces = !useChain && m_driver.WantsFacesWithoutChain();
    // Only a decoder's buffer can have gaps between rows, and packing is spared when nothing is
    // going to read or convert the pixels.
    const bool needsPackedRows = frame.source == FrameSource::Decoder &&
                                 (useChain || wantsFaces || !m_converter.IsPassThrough(frame.format, m_output));

    const PackedFrame packed =
        needsPackedRows ? m_packer.RemovePitchImageSample_Blur(frame.sample, m_input.size) : PackedFrame{};
    const HRESULT hr = useChain ? ConvertThroughChain(frame) : ConvertDirectly(frame, wantsFaces);
    if (hr != S_OK) {
        // A drop that was asked for stays a drop; any other result means a failed conversion,
        // which the last good frame may cover.
        return hr == DMFT_E_FRAME_DROPPED ? hr : RepeatLastFrame(frame);
    }
    if (needsPackedRows) {
        RowPacker::RecoverPitchImageSample_Blur(frame.sample, packed, m_input.size);
    }
    const ComPtr<IMFMediaBuffer> leaving = FirstBufferOf(*frame.sample);
    m_lastGoodFrame = leaving != arrived && !m_photoPin ? leaving : nullptr;
    return S_OK;
}

HRESULT FrameRoad::ConvertThroughChain(Frame& frame) {
    const FrameFormat yuy2{FormatCode::YUY2, m_output.size};
    const ConvertSteps steps = SelectConvertSteps(m_input, m_output, m_services.State().m_deviceConfig);
    if (steps.m_bConvertSrcToYuy2) {
        DbgPrintAs(frame.Road(), "Convert from src to YUY2\n");
    }
    // The length tells whether the sample really is the chain's YUY2: 1280x720 takes 1,843,200
    // bytes, so a frame of 1920x1080 with 4,147,200 is converted even when the steps ask for
    // nothing. The second use catches a conversion that left the sample as it was.
    const auto hasChainLength = [&] { return FrameLengthOf(*frame.sample) == yuy2.size.Yuy2Length(); };
    if (frame.source == FrameSource::Decoder && frame.format == yuy2) {
        DbgPrintAs(frame.Road(), "src=MJPG, Skip Convert from MJPG to YUY2\n");
    } else if (steps.m_bConvertSrcToYuy2 || !hasChainLength()) {
        RETURN_IF_FAILED(m_converter.ConvertSampleFormat(frame.sample, frame.format, yuy2, frame.source));
    }
    // A decoder's frame with gaps that could not be packed has come through unchanged.
    if (!hasChainLength()) {
        return E_FAIL;
    }
    if (const HRESULT hr = RunChain(frame, false); hr != S_OK || !steps.m_bConvertYuy2ToDst) {
        return hr;
    }
    DbgPrintAs(frame.Road(), "Convert from YUY2 to dest\n");
    return m_converter.ConvertSampleFormat(frame.sample, yuy2, m_output, frame.source);
}

HRESULT FrameRoad::ConvertDirectly(Frame& frame, bool wantsFaces) {
    // Runs before the conversion, while the sample still has the format that is passed along.
    if (wantsFaces) {
        m_driver.DoTransform(*frame.sample, frame.format, frame.irFlag, m_photoPin);
    }
    DbgPrintAs(frame.Road(), "Convert from src to dest\n");
    if (frame.source == FrameSource::Decoder && m_output.code == FormatCode::YUY2) {
        DbgPrintAs(frame.Road(), "src=MJPG, Skip Convert from MJPG to YUY2\n");
    } else if (frame.source == FrameSource::Decoder && m_output.code == FormatCode::RGB24) {
        DbgPrintAs(frame.Road(), "Convert from YUY2 to RGB24\n");
    }
    const HRESULT hr = m_converter.ConvertSampleFormat(frame.sample, frame.format, m_output, frame.source);
    // A format that means nothing to the converter can only be offered as the camera delivers it.
    return hr == S_FALSE && frame.format == m_output ? S_OK : hr;
}

HRESULT FrameRoad::RunChain(Frame& frame, bool privacy) {
    return m_driver.DoGlobalTransform(frame.sample,
                                      {m_outputType.Get(), frame.irFlag, m_pacer.AverageInterval(), privacy});
}

// Stands in for a frame that could not be converted, so that a recording keeps its rate.
HRESULT FrameRoad::RepeatLastFrame(Frame& frame) {
    // An IR frame is not replaced, as the stored picture need not be an IR one. The stored frame
    // is kept after use, so it can cover several failures in a row.
    if (!m_lastGoodFrame || frame.irFlag == kIrFrameFlag) {
        return DMFT_E_FRAME_DROPPED;
    }
    return ReplaceSample(frame.sample, m_lastGoodFrame.Get());
}

}  // namespace cvdmft
