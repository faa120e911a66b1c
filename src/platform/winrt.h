// The Windows Runtime interfaces of face detection that MinGW's headers lack. The order of the methods is the
// binary contract; an interface ends with the last method that we call.
#pragma once

#include "platform/win32.h"

// clang-format off
#include <roapi.h>
#include <winstring.h>
#include <asyncinfo.h>
// clang-format on

inline constexpr wchar_t RuntimeClass_DataWriter[] = L"Windows.Storage.Streams.DataWriter";
inline constexpr wchar_t RuntimeClass_SoftwareBitmap[] = L"Windows.Graphics.Imaging.SoftwareBitmap";
inline constexpr wchar_t RuntimeClass_FaceDetector[] = L"Windows.Media.FaceAnalysis.FaceDetector";

// The values cross the call as plain 32-bit integers, so they must equal the numbers that Windows
// gives these formats. A format that is not listed can be added with its Windows number without
// touching the others.
enum class BitmapPixelFormat : INT32 { Gray8 = 62, Yuy2 = 107 };

// Windows fills this through a bare pointer in `get_FaceBox`, so the order and size of the four
// fields, 16 bytes in all, must stay as they are.
struct BitmapBounds {
    UINT32 X;
    UINT32 Y;
    UINT32 Width;
    UINT32 Height;
};

// We only pass these on.
struct IBuffer : IInspectable {};
struct ISoftwareBitmap : IInspectable {};

// The operation and its handler name each other in their methods, so one of them has to be
// declared before the other is defined.
template <typename Result>
struct IAsyncOperation;

// Runtime delegates derive from IUnknown and not from IInspectable. `Invoke` is therefore the
// fourth entry of the table; with the other base it would be the seventh, and Windows would call
// the wrong entry.
template <typename Result>
struct IAsyncOperationCompletedHandler : IUnknown {
    STDMETHOD(Invoke)(IAsyncOperation<Result>* operation, AsyncStatus status) = 0;
};

template <typename Result>
struct IAsyncOperation : IInspectable {
    STDMETHOD(put_Completed)(IAsyncOperationCompletedHandler<Result>* handler) = 0;
    STDMETHOD(get_Completed)(IAsyncOperationCompletedHandler<Result>** handler) = 0;
    // The `Result**` fits interface results only: the callee hands out a counted reference, which
    // the caller must release. An operation that yields a plain value would need another
    // signature.
    STDMETHOD(GetResults)(Result** result) = 0;
};

template <typename Element>
struct IVector : IInspectable {
    STDMETHOD(GetAt)(UINT32 index, Element** element) = 0;
    STDMETHOD(get_Size)(UINT32* size) = 0;
};

// `DetachBuffer` has index 31 in the table: six entries come from IUnknown and IInspectable and 25
// methods stand before it here. Removing or moving one of them would make the call land on another
// method.
struct IDataWriter : IInspectable {
    STDMETHOD(get_UnstoredBufferLength)(UINT32* length) = 0;
    STDMETHOD(get_UnicodeEncoding)(INT32* encoding) = 0;
    STDMETHOD(put_UnicodeEncoding)(INT32 encoding) = 0;
    STDMETHOD(get_ByteOrder)(INT32* order) = 0;
    STDMETHOD(put_ByteOrder)(INT32 order) = 0;
    STDMETHOD(WriteByte)(BYTE value) = 0;
    STDMETHOD(WriteBytes)(UINT32 count, const BYTE* bytes) = 0;
    STDMETHOD(WriteBuffer)(IBuffer* buffer) = 0;
    STDMETHOD(WriteBufferRange)(IBuffer* buffer, UINT32 start, UINT32 count) = 0;
    STDMETHOD(WriteBoolean)(boolean value) = 0;
    STDMETHOD(WriteGuid)(GUID value) = 0;
    STDMETHOD(WriteInt16)(INT16 value) = 0;
    STDMETHOD(WriteInt32)(INT32 value) = 0;
    STDMETHOD(WriteInt64)(INT64 value) = 0;
    STDMETHOD(WriteUInt16)(UINT16 value) = 0;
    STDMETHOD(WriteUInt32)(UINT32 value) = 0;
    STDMETHOD(WriteUInt64)(UINT64 value) = 0;
    STDMETHOD(WriteSingle)(float value) = 0;
    STDMETHOD(WriteDouble)(double value) = 0;
    // A runtime DateTime is a structure of a single 64-bit integer, and so is a TimeSpan, which
    // lets a plain INT64 stand for either here.
    STDMETHOD(WriteDateTime)(INT64 value) = 0;
    STDMETHOD(WriteTimeSpan)(INT64 value) = 0;
    STDMETHOD(WriteString)(HSTRING text, UINT32* length) = 0;
    STDMETHOD(MeasureString)(HSTRING text, UINT32* length) = 0;
    // The true result is a more specific operation interface. As an out pointer has the same size
    // for each interface, IInspectable is enough to hold the place in the table.
    STDMETHOD(StoreAsync)(IInspectable** operation) = 0;
    STDMETHOD(FlushAsync)(IInspectable** operation) = 0;
    STDMETHOD(DetachBuffer)(IBuffer** buffer) = 0;
};
ATTACH_INTERFACE_ID(IDataWriter, "64B89265-D341-4922-B38A-DD4AF8808C4E"_guid)

struct ISoftwareBitmapStatics : IInspectable {
    STDMETHOD(Copy)(ISoftwareBitmap* source, ISoftwareBitmap** copy) = 0;
    STDMETHOD(Convert)(ISoftwareBitmap* source, BitmapPixelFormat format, ISoftwareBitmap** result) = 0;
    STDMETHOD(ConvertWithAlpha)
    (ISoftwareBitmap* source, BitmapPixelFormat format, INT32 alphaMode, ISoftwareBitmap** result) = 0;
    STDMETHOD(CreateCopyFromBuffer)
    (IBuffer* source, BitmapPixelFormat format, INT32 width, INT32 height, ISoftwareBitmap** result) = 0;
};
ATTACH_INTERFACE_ID(ISoftwareBitmapStatics, "DF0385DB-672F-4A9D-806E-C2442F343E86"_guid)

struct IDetectedFace : IInspectable {
    STDMETHOD(get_FaceBox)(BitmapBounds* box) = 0;
};

using IDetectedFaces = IVector<IDetectedFace>;
// Each instantiation of a generic runtime interface has an identifier of its own, derived from its
// type arguments. The handler for faces and the one for the detector therefore need separate
// entries, and a further result type would need another.
ATTACH_INTERFACE_ID(IAsyncOperationCompletedHandler<IDetectedFaces>, "B0A53153-2015-58B3-9DD0-BDF291B856B2"_guid)

struct IFaceDetector : IInspectable {
    STDMETHOD(DetectFacesAsync)(ISoftwareBitmap* bitmap, IAsyncOperation<IDetectedFaces>** operation) = 0;
};
ATTACH_INTERFACE_ID(IAsyncOperationCompletedHandler<IFaceDetector>, "3224AEC6-E785-5066-976F-79DD081B75A9"_guid)

struct IFaceDetectorStatics : IInspectable {
    // The detector itself arrives asynchronously. Its operation must complete and yield an
    // IFaceDetector before `DetectFacesAsync` can start the second operation, whose result is the
    // vector of faces.
    STDMETHOD(CreateAsync)(IAsyncOperation<IFaceDetector>** operation) = 0;
};
ATTACH_INTERFACE_ID(IFaceDetectorStatics, "BC042D67-9047-33F6-881B-6746C1B218B8"_guid)
