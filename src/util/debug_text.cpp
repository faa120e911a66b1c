#include "util/debug_text.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>

#include "platform/device_transform.h"
#include "platform/guids.h"
#include "util/prop_variant.h"
#include "util/result.h"

namespace cvdmft {
namespace {

// Cut at 255 characters.
std::string ShortText(const char* format, ...) {
    std::array<char, 256> text{};
    va_list args;
    va_start(args, format);
    _vsnprintf(text.data(), text.size() - 1, format, args);
    va_end(args);
    return text.data();
}

class StoreLock {
public:
    explicit StoreLock(IMFAttributes& store) : m_store(store) { m_store.LockStore(); }
    ~StoreLock() { m_store.UnlockStore(); }

    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    IMFAttributes& m_store;
};

void DumpGuid(const char* namedLabel, const char* unnamedLabel, const GUID& guid) {
    if (const std::wstring name = GetGUIDName(guid); !name.empty()) {
        DbgPrint("%s=%S", namedLabel, name.c_str());
    } else {
        DbgPrint("%s=%s", unnamedLabel, GuidToString(guid).c_str());
    }
}

void DumpValue(const PROPVARIANT& value) {
    switch (static_cast<MF_ATTRIBUTE_TYPE>(value.vt)) {
    case MF_ATTRIBUTE_GUID:
        DbgPrint(" type=GUID");
        DumpGuid(" value", " value", *value.puuid);
        break;
    case MF_ATTRIBUTE_BLOB:
        DbgPrint(" type=BLOB");
        break;
    case MF_ATTRIBUTE_STRING:
        DbgPrint(" type=STRING value=%ws", std::wstring(value.pwszVal).substr(0, MAX_PATH).c_str());
        break;
    case MF_ATTRIBUTE_DOUBLE:
        DbgPrint(" type=DOUBLE value=%f", value.dblVal);
        break;
    case MF_ATTRIBUTE_UINT32:
        DbgPrint(" type=UINT32 value=%d", value.ulVal);
        break;
    case MF_ATTRIBUTE_UINT64:
        DbgPrint(" type=UINT64 value=%I64d", value.uhVal.QuadPart);
        break;
    default:
        break;
    }
}

void DumpAttribute(IMFAttributes& store, UINT32 index) {
    GUID key;
    if (FAILED(store.GetItemByIndex(index, &key, nullptr))) {
        DbgPrint("<DMFT> Get Guid By Index failed");
        return;
    }
    DbgPrint("<DMFT> Attribute_");
    DumpGuid("Name", "guid", key);
    if (PropVariant value; SUCCEEDED(store.GetItem(key, &value))) {
        DumpValue(value);
    } else {
        DbgPrint("<DMFT> Get Guid Type failed");
    }
    DbgPrint(" \n");
}

}  // namespace

std::string GuidToString(const GUID& guid) {
    const BYTE* tail = guid.Data4;
    return ShortText("{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1, guid.Data2, guid.Data3, tail[0],
                     tail[1], tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]);
}

std::string AttributeText(const GUID& guid) {
    const char* name = GetAttributeName(guid);
    return name ? name : GuidToString(guid);
}

std::string FormatAttributeValue(MF_ATTRIBUTE_TYPE type, const PROPVARIANT& value) {
    if (value.vt != type) {
        return {};
    }
    switch (type) {
    case MF_ATTRIBUTE_DOUBLE:
        return ShortText("%.4f", value.dblVal);
    case MF_ATTRIBUTE_UINT32:
        return ShortText("%u", value.ulVal);
    case MF_ATTRIBUTE_UINT64:
        return ShortText("%I64d  (high: %d low: %d)", value.uhVal.QuadPart, value.uhVal.HighPart, value.uhVal.LowPart);
    case MF_ATTRIBUTE_STRING:
        return ShortText("%S", value.pwszVal);
    case MF_ATTRIBUTE_GUID:
        return AttributeText(*value.puuid);
    case MF_ATTRIBUTE_IUNKNOWN:
        return {};
    default:
        std::printf("(Unknown Attribute Type = %d) ", type);
        return {};
    }
}

void DumpHex(std::span<const uint8_t> bytes, size_t bytesPerLine) {
    while (IsTraceEnabled() && !bytes.empty() && bytesPerLine != 0) {
        const auto line = bytes.first(std::min(bytesPerLine, bytes.size()));
        std::string text;
        for (const uint8_t byte : line) {
            text += ShortText("%02X ", byte);
        }
        DbgPrint("<DMFT> %s\n", text.c_str());
        bytes = bytes.subspan(line.size());
    }
}

void DumpAttributes(IMFAttributes& store) {
    if (!IsTraceEnabled()) {
        return;
    }
    const StoreLock lock(store);
    UINT32 count = 0;
    store.GetCount(&count);
    DbgPrint("<DMFT> count=%d\n", count);
    for (UINT32 index = 0; index < count; ++index) {
        DumpAttribute(store, index);
    }
}

void LogMftMessage(MFT_MESSAGE_TYPE message) {
    static constexpr std::pair<int, const char*> kMessages[] = {
        {MFT_MESSAGE_COMMAND_FLUSH, "MFT_MESSAGE_COMMAND_FLUSH"},
        {MFT_MESSAGE_COMMAND_DRAIN, "MFT_MESSAGE_COMMAND_DRAIN"},
        {MFT_MESSAGE_SET_D3D_MANAGER, "MFT_MESSAGE_SET_D3D_MANAGER"},
        {MFT_MESSAGE_DROP_SAMPLES, "MFT_MESSAGE_DROP_SAMPLES"},
        {MFT_MESSAGE_COMMAND_TICK, "MFT_MESSAGE_COMMAND_TICK"},
        {MFT_MESSAGE_NOTIFY_BEGIN_STREAMING, "MFT_MESSAGE_NOTIFY_BEGIN_STREAMING"},
        {MFT_MESSAGE_NOTIFY_END_OF_STREAM, "MFT_MESSAGE_NOTIFY_END_OF_STREAM"},
        {MFT_MESSAGE_NOTIFY_START_OF_STREAM, "MFT_MESSAGE_NOTIFY_START_OF_STREAM"},
        {MFT_MESSAGE_COMMAND_MARKER, "MFT_MESSAGE_COMMAND_MARKER"},
    };
    for (const auto& [known, name] : kMessages) {
        if (known == message) {
            DbgPrint("<DMFT>  %s\n", name);
        }
    }
}

const char* MediaTypePrinter::DumpAll() {
    if (m_type && !m_text) {
        AppendAll();
    }
    return Text();
}

const char* MediaTypePrinter::DumpKeyAttributes() {
    if (m_type && !m_text) {
        AppendKeyAttributes();
    }
    return Text();
}

HRESULT MediaTypePrinter::AppendAll() {
    UINT32 count = 0;
    RETURN_IF_FAILED(m_type->GetCount(&count));
    m_text.emplace();
    DbgPrint("<DMFT> count=%u\n", count);
    for (UINT32 index = 0; index < count; ++index) {
        GUID key;
        PropVariant value;
        RETURN_IF_FAILED(m_type->GetItemByIndex(index, &key, &value));
        const std::string valueText = Append(key, value);
        DbgPrint("<DMFT> %s", AttributeText(key).c_str());
        DbgPrint("=");
        DbgPrint("%s\n", valueText.c_str());
    }
    return S_OK;
}

HRESULT MediaTypePrinter::AppendKeyAttributes() {
    m_text.emplace();
    for (const GUID& key : {MF_MT_SUBTYPE, MF_MT_FRAME_SIZE, MF_MT_SAMPLE_SIZE, MF_MT_FRAME_RATE, MF_MT_DEFAULT_STRIDE,
                            MF_XVP_DISABLE_FRC}) {
        PropVariant value;
        RETURN_IF_FAILED(m_type->GetItem(key, &value));
        Append(key, value);
    }
    return S_OK;
}

std::string MediaTypePrinter::Append(const GUID& key, const PROPVARIANT& value) {
    std::string valueText = FormatAttributeValue(static_cast<MF_ATTRIBUTE_TYPE>(value.vt), value);
    *m_text += (m_text->empty() ? "" : " : ") + AttributeText(key) + "=" + valueText;
    return valueText;
}

}  // namespace cvdmft
