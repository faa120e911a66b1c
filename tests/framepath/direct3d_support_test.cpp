/*
 * Checks how sample allocators and bind flags are chosen on simulated GPUs, and how the helpers
 * behave when Direct3D cannot be used. Tables pair a GPU and a stream with the flags expected for
 * them. The fixture supplies one device manager to the tests and checks after each that no device
 * handle and no GPU reference is left. Through g_systemCalls a test makes a named call fail or
 * counts how often it was made.
 */
#include "framepath/direct3d_support.h"

#include "framepath/library/direct3d_queries.h"
#include "host/decoder_stand_ins.h"
#include "host/direct3d_stand_ins.h"
#include "host/system_calls.h"
#include "host/video_transform.h"
#include "support/texture_sample.h"
#include "support/unit_test.h"

namespace cvdmft::test {
namespace {

// Format support masks that the simulated GPU reports. kRenderable contains the bit of kTexture,
// 0x20, and adds 0x4000.
constexpr UINT kTexture = 0x20;
constexpr UINT kRenderable = 0x4020;
constexpr UINT kEncodable = 0x40000000;

class Direct3DTest : public UnitTest {
protected:
    // The manager hands out its lowest free handle, so a different one means that one was left open.
    void TearDown() override {
        EXPECT_EQ(NextHandle(), m_firstHandle);
        // The manager holds on to the GPU itself, so it has to go before the references are
        // counted.
        manager.Reset();
        EXPECT_EQ(GpuReferences(), 0);
    }

    ComPtr<IMFDXGIDeviceManager> manager = MakeDeviceManager();

private:
    HANDLE NextHandle() {
        HANDLE handle = nullptr;
        manager->OpenDeviceHandle(&handle);
        manager->CloseDeviceHandle(handle);
        return handle;
    }

    // Must stay below manager: members are initialised in the order of their declaration, and
    // NextHandle already uses it.
    const HANDLE m_firstHandle = NextHandle();
};

TEST_F(Direct3DTest, BindsTexturesForWhatTheDeviceSupports) {
    // A format that is only a texture gets no flags. A renderable one gets 0x28 from level 10.0
    // on, which is render target 0x20 with shader resource 8, but only 0x20 at 9.3. For 0x408 the
    // encodable rows need three things together: the true in the GPU, the capture pin and NV12.
    // Each of the last three rows lacks one of them.
    const struct {
        Gpu gpu;
        GUID category;
        GUID subtype;
        UINT32 bindFlags;
    } cases[] = {
        {{D3D_FEATURE_LEVEL_11_0, kTexture}, PIN_CATEGORY_PREVIEW, MFVideoFormat_YUY2, 0},
        {{D3D_FEATURE_LEVEL_10_0, kRenderable}, PIN_CATEGORY_PREVIEW, MFVideoFormat_YUY2, 0x28},
        {{D3D_FEATURE_LEVEL_9_3, kRenderable}, PIN_CATEGORY_PREVIEW, MFVideoFormat_YUY2, 0x20},
        {{D3D_FEATURE_LEVEL_11_0, kEncodable, true}, PIN_CATEGORY_CAPTURE, MFVideoFormat_NV12, 0x408},
        {{D3D_FEATURE_LEVEL_11_0, kEncodable, false}, PIN_CATEGORY_CAPTURE, MFVideoFormat_NV12, 0},
        {{D3D_FEATURE_LEVEL_11_0, kEncodable, true}, PIN_CATEGORY_PREVIEW, MFVideoFormat_NV12, 0},
        {{D3D_FEATURE_LEVEL_11_0, kEncodable, true}, PIN_CATEGORY_CAPTURE, MFVideoFormat_YUY2, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        SetGpu(each.gpu);
        const ComPtr<IMFMediaType> attributes = MakeMediaType({});
        ASSERT_EQ(SetAllocatorD3D11Attributes(*attributes, each.category, each.subtype, manager.Get()), S_OK);
        // 0 is a valid answer here, so the default is ~0u, which would show that the attribute was
        // never set.
        EXPECT_EQ(MFGetAttributeUINT32(attributes.Get(), MF_SA_D3D11_BINDFLAGS, ~0u), each.bindFlags);
        EXPECT_EQ(MFGetAttributeUINT32(attributes.Get(), MF_SA_D3D11_SHARED_WITHOUT_MUTEX, 0), 1u);
    }
}

TEST_F(Direct3DTest, AddsTheBindFlagsOfAStream) {
    // Level 10.0 gives 0x28 even without format support, while at 9.3 a preview needs a renderable
    // format. Capture adds 0x400, and render target with it: 0x420 for a plain texture. In the
    // last row the decoder flag 0x200 is already there and must survive, giving 0x208.
    const struct {
        Gpu gpu;
        GUID category;
        UINT given;
        UINT expected;
    } cases[] = {
        {{D3D_FEATURE_LEVEL_10_0, 0}, PIN_CATEGORY_PREVIEW, 0, 0x28},
        {{D3D_FEATURE_LEVEL_9_3, kRenderable}, PIN_CATEGORY_CAPTURE, 0, 0x428},
        {{D3D_FEATURE_LEVEL_9_3, kTexture}, PIN_CATEGORY_PREVIEW, 0, 0},
        {{D3D_FEATURE_LEVEL_9_3, kTexture}, PIN_CATEGORY_CAPTURE, 0, 0x420},
        {{}, PIN_CATEGORY_PREVIEW, D3D11_BIND_DECODER, 0x208},
    };
    for (const auto& each : cases) {
        SetGpu(each.gpu);
        UINT flags = each.given;
        EXPECT_EQ(GetAllocatorBindFlags(manager.Get(), each.category, flags), S_OK);
        EXPECT_EQ(flags, each.expected) << &each - cases;
    }
    EXPECT_FALSE(IsD3DDeviceUsable(nullptr));
}

TEST_F(Direct3DTest, AnAllocatorFallsBackToSystemMemory) {
    ComPtr<IMFVideoSampleAllocatorEx> allocator;
    // Falling back is no error: creation must return S_OK each time, and only usesD3D tells which
    // memory was chosen.
    const auto create = [&](const VideoType& type, IUnknown* deviceManager) {
        bool usesD3D = false;
        EXPECT_EQ(
            CreateSampleAllocator(MakeMediaType(type).Get(), PIN_CATEGORY_PREVIEW, deviceManager, usesD3D, allocator),
            S_OK);
        return usesD3D;
    };
    EXPECT_TRUE(create(Yuy2(64, 48), manager.Get()));
    EXPECT_FALSE(create(Rgb24(64, 48), manager.Get()));
    EXPECT_FALSE(create(Yuy2(64, 48), nullptr));
    g_systemCalls.Fail("CheckFormatSupport");
    EXPECT_FALSE(create(Yuy2(64, 48), manager.Get()));
    // Four allocators were made, but only the first was given the manager. The other three must
    // leave it out.
    EXPECT_EQ(g_systemCalls.Count("SetDirectXManager"), 1);

    std::vector<ComPtr<IMFSample>> samples;
    // The call that fails has already added its empty slot, hence the - 1 below. The bound of 100
    // ends the loop if the allocator never refuses.
    while (samples.size() < 100 && SUCCEEDED(allocator->AllocateSample(samples.emplace_back().Put()))) {
    }
    EXPECT_EQ(samples.size() - 1, 50u);

    const ComPtr<IMFMediaType> audio = MakeMediaType({});
    audio->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Audio);
    bool usesD3D = false;
    EXPECT_EQ(ConfigureSampleAllocator(audio.Get(), {}, nullptr, usesD3D, allocator.Get()), MF_E_INVALIDMEDIATYPE);
}

TEST_F(Direct3DTest, FailedQuestionsLeaveNothingOpen) {
    DxgiFormatSupport support;
    // Each obstacle has its own error: a format without a DXGI counterpart, no manager, and an
    // object that is not a manager.
    EXPECT_EQ(CheckDxgiFormatSupport(manager.Get(), MFVideoFormat_RGB24, support), E_NOTIMPL);
    EXPECT_EQ(CheckDxgiFormatSupport(nullptr, MFVideoFormat_NV12, support), E_INVALIDARG);
    EXPECT_EQ(CheckDxgiFormatSupport(MakeMediaType({}).Get(), MFVideoFormat_NV12, support), E_NOINTERFACE);
    EXPECT_FALSE(support.device);
    // These calls fail midway through the question, so TearDown shows whether the handle is closed
    // on the way out of an error too.
    for (const char* call : {"GetAdapter", "GetDesc"}) {
        g_systemCalls.Fail(call, E_ABORT);
        LUID luid{};
        EXPECT_EQ(GetAdapterLuid(manager.Get(), luid), E_ABORT);
    }
}

TEST_F(Direct3DTest, TellsTexturesDecodersAndAsynchronousTransforms) {
    bool isTexture = false;
    EXPECT_EQ(IsD3D11TextureSample(MakeTextureSample().Get(), isTexture), S_OK);
    EXPECT_TRUE(isTexture);
    // The flag is still true from the sample before, so the function has to write false and not
    // merely leave it.
    EXPECT_EQ(IsD3D11TextureSample(MakeSample({}).Get(), isTexture), S_OK);
    EXPECT_FALSE(isTexture);

    SetDecoders({.software = true});
    EXPECT_EQ(FindVideoDecoder(MakeMediaType(Mjpg()).Get()), S_OK);
    EXPECT_EQ(FindVideoDecoder(MakeMediaType(Yuy2()).Get()), MF_E_TOPO_CODEC_NOT_FOUND);
    EXPECT_EQ(g_systemCalls.Count("MFTEnumEx 323"), 2);

    const auto transform = MakeCom<VideoTransform<>>(std::vector<GUID>{}, std::vector<GUID>{});
    ComPtr<IMFAttributes> attributes;
    transform->GetAttributes(attributes.Put());
    // Without MF_TRANSFORM_ASYNC the transform does not say what it is, and the error of that
    // lookup is passed on.
    EXPECT_EQ(UnlockAsyncTransform(transform.Get()), MF_E_ATTRIBUTENOTFOUND);
    // 0 comes first on purpose: a synchronous transform succeeds without being unlocked, and an
    // unlock value of 1 left from the other round would hide a mistake.
    for (const UINT32 isAsync : {0, 1}) {
        attributes->SetUINT32(MF_TRANSFORM_ASYNC, isAsync);
        EXPECT_EQ(UnlockAsyncTransform(transform.Get()), S_OK);
        EXPECT_EQ(MFGetAttributeUINT32(attributes.Get(), MF_TRANSFORM_ASYNC_UNLOCK, 0), isAsync);
    }
}

}  // namespace
}  // namespace cvdmft::test
