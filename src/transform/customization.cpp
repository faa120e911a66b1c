#include "transform/customization.h"

#include <algorithm>

#include "processors/denoise/tnr_params.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

std::vector<ResMapPair> GetKeResMapFormats() {
    std::vector<ResMapPair> pairs;
    for (const FormatCode format : {FormatCode::YUY2, FormatCode::RGB24}) {
        pairs.push_back({{format, {640, 480}}, {format, {640, 360}}});
        pairs.push_back({{format, {320, 240}}, {format, {320, 180}}});
    }
    return pairs;
}

class Customizer {
public:
    Customizer(TransformState& state, BiosFlags bios) : m_state(state), m_config(state.m_deviceConfig), m_bios(bios) {}

    void ApplyClass();
    void ApplyModuleLists();

private:
    void General();
    void JvDravion();
    void KmDravion();
    void KestraJapan();
    void KestraJapanBlurAndDecoder();
    void KestraJapanAio();
    void KestraShanghai();
    void KestraShanghaiDenoise();
    void Taka();
    void Brant();
    void Periot();

    bool Has(uint32_t anyOf) const { return m_state.profile.Has(anyOf); }
    // Has, with a line in the trace if so.
    bool Offers(uint32_t anyOf, const char* feature) const;
    void Announce() const { DbgPrint("<DMFT> %s device plug in.\n", m_className); }
    void Announce(const char* feature) const { DbgPrint("<DMFT> %s %s device plug in.\n", m_className, feature); }
    void AnnounceVga() const;

    void ApplyHideIr();
    void ApplySkinBeautify();
    void ApplyResMap();
    void SetDenoiseLevel(uint32_t level);
    void EnableTnr40();

    TransformState& m_state;
    DeviceConfig& m_config;
    BiosFlags m_bios;
    const char* m_className = "";
};

void Customizer::ApplyClass() {
    struct Branch {
        CustomerClass customerClass;
        const char* name;
        void (Customizer::*apply)();
    };
    static constexpr Branch kGeneral{GENERAL_SUBSCRIBER, "GENERAL_SUBSCRIBER", &Customizer::General};
    static constexpr Branch kBranches[] = {
        {JV_DRAVION_CLASS, "JV_DRAVION_CLASS", &Customizer::JvDravion},
        {KM_DRAVION_CLASS, "KM_DRAVION_CLASS", &Customizer::KmDravion},
        {KESTRA_JAPAN_CLASS, "KESTRA_JAPAN_CLASS", &Customizer::KestraJapan},
        {KESTRA_JAPAN_AIO_CLASS, "KESTRA_JAPAN_AIO_CLASS", &Customizer::KestraJapanAio},
        {KESTRA_JAPAN_AIO_CLASS_2, "KESTRA_JAPAN_AIO_CLASS", &Customizer::KestraJapanAio},
        {KESTRA_SHANGHAI_CLASS, "KESTRA_SHANGHAI_CLASS", &Customizer::KestraShanghai},
        {TAKA_CLASS, "TAKA_CLASS", &Customizer::Taka},
        {BRANT_CLASS, "BRANT_CLASS", &Customizer::Brant},
        {PERIOT_CLASS, "PERIOT_CLASS", &Customizer::Periot},
    };
    const auto found = std::ranges::find(kBranches, m_state.profile.customerClass, &Branch::customerClass);
    const Branch& branch = found != std::end(kBranches) ? *found : kGeneral;
    m_className = branch.name;
    (this->*branch.apply)();
}

void Customizer::General() {
    Announce();
    m_config.PhotoPin = false;
    m_config.RGB24Output = false;
    if (Has(SUB_AutoFlicker)) {
        DbgPrint("GENERAL_SUBSCRIBER SUB_AutoFlicker device plug in.\n");
        m_config.AutoFlicker = true;
    }
    if (Offers(SUB_IvraProper, "SUB_IvraProper")) {
        m_config.IvraProper = true;
        m_config.flipMirrorCapable = true;
        m_config.PhotoPin = true;
    }
    m_config.PhotoPin |= Offers(SUB_AddPhotoPin, "SUB_AddPhotoPin");
    ApplyHideIr();
    Offers(SUB_NoRGB, "SUB_NoRGB");
    ApplySkinBeautify();
}

void Customizer::JvDravion() {
    Announce();
    m_state.profile.subFeatures |= SUB_VGA;
    m_config.flipMirrorCapable = true;
    m_config.RGB24Output = false;
    m_config.PhotoPin = Has(SUB_AddPhotoPin);
    Announce(m_config.PhotoPin ? "SUB_AddPhotoPin" : "SUB_NoPhotoPin");
    if (Offers(SUB_TNR18, "SUB_TNR18")) {
        m_config.TNREnable = true;
        SetDenoiseLevel(18);
    }
    ApplyHideIr();
}

void Customizer::KmDravion() {
    Announce();
    m_config.RGB24Output = false;
    m_config.PhotoPin = !Offers(SUB_NoPhotoPin, "SUB_NoPhotoPin");
    ApplyHideIr();
}

void Customizer::KestraJapan() {
    m_config.flipMirrorCapable = true;
    m_config.PhotoPin = false;
    m_config.EnableFaceAE = 1;
    m_config.detectFrameStop = true;
    m_config.AutoFlicker = Offers(SUB_AutoFlicker, "SUB_AutoFlicker");
    if ((!m_bios.noDenoise && Offers(SUB_TNR40, "SUB_TNR40")) || m_state.IsModule(ModuleList::Tnr40)) {
        EnableTnr40();
        m_config.MJPEGRGB24 = true;
    }
    ApplyResMap();
    ApplyHideIr();
    if (!m_bios.noDenoise && Offers(SUB_TNR10, "SUB_TNR10")) {
        m_config.TNREnable = true;
        g_TNRLevel = 10;
    }
    AnnounceVga();
    if (!Has(SUB_VGA) && !ReadRegistryQWord(m_state.keys.own, PropertySaveNames::kPowerLine)) {
        WriterRegistryQWord(m_state.keys.own, PropertySaveNames::kPowerLine, 0);
    }
    KestraJapanBlurAndDecoder();
}

void Customizer::KestraJapanBlurAndDecoder() {
    if (m_state.m_bSupportBgBlur) {
        m_config.YUVOnly = true;
        m_config.MJPEGRGB24 = true;
    }
    if (m_bios.denoise) {
        EnableTnr40();
        DbgPrint("<DMFT> KESTRA_JAPAN_CLASS SUB_TNR40 device plug in by BIOS ID enable.\n");
        m_config.YUVOnly = !Has(SUB_VGA);
        m_config.MJPEGRGB24 = !Has(SUB_VGA);
    }
    if ((m_config.YUVOnly && m_config.TNREnable) || m_state.m_bSupportBgBlur) {
        m_config.useSystemDecoder = true;
        m_config.RGB24Output = false;
    }
}

void Customizer::KestraJapanAio() {
    m_config.TNREnable = true;
    m_config.RGB24Output = false;
    m_config.PhotoPin = false;
    ApplyHideIr();
    ApplySkinBeautify();
}

void Customizer::KestraShanghai() {
    if (!Offers(SUB_ModuleMaker1, "ZPEX-QVN") && !Offers(SUB_ModuleMaker2, "Nara-Ko") &&
        !Offers(SUB_ModuleMaker3, "VORLE")) {
        Announce();
    }
    KestraShanghaiDenoise();
    if (!Has(SUB_VGA)) {
        DbgPrint("<DMFT> KESTRA_SHANGHAI_CLASS SUB_VGA, Only output YUV.\n");
    }
    m_config.PhotoPin = false;
    if (m_state.IsModule(ModuleList::Renamed)) {
        DbgPrint("<DMFT> Override DeviceName for special device ID.\n");
    }
    m_config.RGB24Output = Has(SUB_RGB);
    if (m_config.RGB24Output) {
        DbgPrint("<DMFT> KESTRA_SHANGHAI_CLASS SUB_RGB.\n");
    }
    AnnounceVga();
    if (m_bios.denoise) {
        EnableTnr40();
        DbgPrint("<DMFT> KESTRA_SHANGHAI_CLASS SUB_TNR40 device plug in by BIOS ID enable.\n");
        m_config.YUVOnly = !Has(SUB_VGA);
    }
}

void Customizer::KestraShanghaiDenoise() {
    m_config.TNREnable = !Has(SUB_NoTNR);
    if (Has(SUB_NoTNR)) {
        DbgPrint("<DMFT> KESTRA_SHANGHAI_CLASS SUB_NoTNR, Disable TNR.\n");
    }
    if (Has(SUB_TNR40 | SUB_TNR40Alternative)) {
        DbgPrint("<DMFT> KESTRA_SHANGHAI_CLASS SUB_TNR40, Only output YUV.\n");
        m_config.YUVOnly = true;
        SetDenoiseLevel(40);
    }
    if (Has(SUB_HideIR)) {
        DbgPrint("<DMFT> KESTRA_SHANGHAI_CLASS SUB_HideIR, Only output YUV.\n");
        m_config.HideIR = true;
    }
    if (Has(SUB_TNR10)) {
        DbgPrint("<DMFT> KESTRA_SHANGHAI_CLASS SUB_TNR10 .\n");
        g_TNRLevel = 10;
    }
}

void Customizer::Taka() {
    m_config.flipMirrorCapable = true;
    m_config.LedMode = Has(SUB_LedMode) ? 2 : 1;
    Announce(Has(SUB_LedMode) ? "SUB_LedMode 2" : "SUB_LedMode 1");
    ApplyHideIr();
}

void Customizer::Brant() {
    Announce();
    SetDenoiseLevel(20);
    Offers(SUB_NoPhotoPin, "SUB_NoPhotoPin");
    m_config.PhotoPin = Offers(SUB_AddPhotoPin, "SUB_AddPhotoPin");
    ApplyHideIr();
}

void Customizer::Periot() {
    m_config.flipMirrorCapable = true;
    m_config.PhotoPin = false;
    m_config.AutoFlicker = Offers(SUB_VGA, "SUB_AutoFlicker");  // This class has its own use for the bit.
    ApplyResMap();
    ApplyHideIr();
}

void Customizer::ApplyModuleLists() {
    if (m_state.IsModule(ModuleList::L8Output) || m_state.IsModule(ModuleList::YuvOnly)) {
        DbgPrint("<DMFT> Patch for IR Mjpeg Format \n");
        m_config.L8Output = m_state.IsModule(ModuleList::L8Output);
        m_config.YUVOnly |= m_state.IsModule(ModuleList::YuvOnly);
    }
    if (m_state.IsModule(ModuleList::RotateBase)) {
        m_config.RotateBase = 1;
        m_state.orientation.rotationIndex = 1;
        DbgPrint("Set RotateDegreeValue=0n%d, need rotate 90\n", m_config.RotateBase);
    }
    if (m_state.IsModule(ModuleList::DisableStillPin)) {
        DbgPrint("Set DisableStillPin = 1\n");
        m_config.DisableStillPin = true;
    }
    if (m_state.IsModule(ModuleList::NoFaceAe)) {
        DbgPrint("Set EnableFaceAE = 0\n");
        m_config.EnableFaceAE = 0;
    }
    if (m_state.IsModule(ModuleList::FaceTracking)) {
        m_config.EnableFaceAE = 1;
        m_state.m_bEnableFaceTracking = true;
    }
    if (m_state.IsModule(ModuleList::FaceTrackingGpio)) {
        DbgPrint("Face Tracking control by GPIO!!!\r\n");
        m_config.faceTrackingByGpio = true;
        m_config.RGB24Output = false;
    }
    m_config.MJPEGRGB24 |= m_state.IsModule(ModuleList::MjpegRgb24);
    m_config.alwaysResize = Has(SUB_Resize);
    m_config.fullExtentRoi = m_state.IsModule(ModuleList::RoiFullExtent);
    m_config.noGain = m_state.IsModule(ModuleList::NoGain);
}

bool Customizer::Offers(uint32_t anyOf, const char* feature) const {
    if (Has(anyOf)) {
        Announce(feature);
    }
    return Has(anyOf);
}

void Customizer::AnnounceVga() const {
    if (Has(SUB_VGA) || m_state.IsModule(ModuleList::Vga)) {
        DbgPrint("<DMFT> AddRegistryForVGA for VGA.\n");
    }
}

void Customizer::ApplyHideIr() {
    m_config.HideIR = Offers(SUB_HideIR, "SUB_HideIR");
}

void Customizer::ApplySkinBeautify() {
    if (Offers(SUB_SkinBeautify, "SUB_SkinBeautify")) {
        m_config.SkinBeautify = true;
        m_config.YUVOnly = true;
    }
}

void Customizer::ApplyResMap() {
    if (Offers(SUB_KeResMap, "SUB_KeResMap")) {
        m_config.ResMap = GetKeResMapFormats();
    }
}

void Customizer::SetDenoiseLevel(uint32_t level) {
    m_config.TNRLevel = level;
    g_TNRLevel = level;
}

void Customizer::EnableTnr40() {
    m_config.YUVOnly = true;
    m_config.TNREnable = true;
    SetDenoiseLevel(40);
}

void RestoreSwitches(TransformState& state) {
    if (const auto show = ReadRegistryDWORD(state.keys.own, PropertySaveNames::kShowFaceRoi)) {
        state.m_deviceConfig.ShowFaceROI = *show;
        DbgPrint("<DMFT> m_deviceConfig.ShowFaceROI : %d \n", *show);
    }
    if (const auto blur = ReadRegistryDWORD(state.keys.own, PropertySaveNames::kBlurSwitch);
        blur && state.m_bSupportBgBlur) {
        DbgPrint("<DMFT> restore the blur state %d \n", *blur);
        DbgPrintAs("CCvDMFT::StartCustomize", "set m_bBgBlurProperty_Ctrl TRUE\n");
        state.m_bBgBlurProperty_Ctrl = *blur;
    }
}

}  // namespace

void StartCustomize(TransformState& state, BiosFlags bios) {
    const TraceScope trace("CCvDMFT::StartCustomize");
    state.profile = state.deviceData.LookupCustomization(state.usbId);
    DbgPrint("<DMFT> vid : 0x%x pid : 0x%x ,%I64u \n", state.usbId.vendor, state.usbId.product, state.profile.Word());
    DbgPrint("<DMFT> MAIN_SUBSCRIBER : 0x%x SUBSCRIBER_SUBCLASS : 0x%x  \n", state.profile.customerClass,
             state.profile.subFeatures);
    RestoreSwitches(state);

    Customizer customizer(state, bios);
    customizer.ApplyClass();
    customizer.ApplyModuleLists();
}

}  // namespace cvdmft
