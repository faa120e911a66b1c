#pragma once

#include "util/com_object.h"

namespace cvdmft {

// A COM object whose IMFAttributes is that of another store, which must not be null.
template <typename... Others>
class ForwardedAttributes : public ComObject<IMFAttributes, Others...> {
public:
    STDMETHODIMP GetItem(REFGUID key, PROPVARIANT* value) override { return m_store->GetItem(key, value); }
    STDMETHODIMP GetItemType(REFGUID key, MF_ATTRIBUTE_TYPE* type) override { return m_store->GetItemType(key, type); }
    STDMETHODIMP CompareItem(REFGUID key, REFPROPVARIANT value, BOOL* equal) override {
        return m_store->CompareItem(key, value, equal);
    }
    STDMETHODIMP Compare(IMFAttributes* other, MF_ATTRIBUTES_MATCH_TYPE match, BOOL* equal) override {
        return m_store->Compare(other, match, equal);
    }
    STDMETHODIMP GetUINT32(REFGUID key, UINT32* value) override { return m_store->GetUINT32(key, value); }
    STDMETHODIMP GetUINT64(REFGUID key, UINT64* value) override { return m_store->GetUINT64(key, value); }
    STDMETHODIMP GetDouble(REFGUID key, double* value) override { return m_store->GetDouble(key, value); }
    STDMETHODIMP GetGUID(REFGUID key, GUID* value) override { return m_store->GetGUID(key, value); }
    STDMETHODIMP GetStringLength(REFGUID key, UINT32* length) override { return m_store->GetStringLength(key, length); }
    STDMETHODIMP GetString(REFGUID key, LPWSTR text, UINT32 capacity, UINT32* length) override {
        return m_store->GetString(key, text, capacity, length);
    }
    STDMETHODIMP GetAllocatedString(REFGUID key, LPWSTR* text, UINT32* length) override {
        return m_store->GetAllocatedString(key, text, length);
    }
    STDMETHODIMP GetBlobSize(REFGUID key, UINT32* size) override { return m_store->GetBlobSize(key, size); }
    STDMETHODIMP GetBlob(REFGUID key, UINT8* blob, UINT32 capacity, UINT32* size) override {
        return m_store->GetBlob(key, blob, capacity, size);
    }
    STDMETHODIMP GetAllocatedBlob(REFGUID key, UINT8** blob, UINT32* size) override {
        return m_store->GetAllocatedBlob(key, blob, size);
    }
    STDMETHODIMP GetUnknown(REFGUID key, REFIID iid, void** object) override {
        return m_store->GetUnknown(key, iid, object);
    }
    STDMETHODIMP SetItem(REFGUID key, REFPROPVARIANT value) override { return m_store->SetItem(key, value); }
    STDMETHODIMP DeleteItem(REFGUID key) override { return m_store->DeleteItem(key); }
    STDMETHODIMP DeleteAllItems() override { return m_store->DeleteAllItems(); }
    STDMETHODIMP SetUINT32(REFGUID key, UINT32 value) override { return m_store->SetUINT32(key, value); }
    STDMETHODIMP SetUINT64(REFGUID key, UINT64 value) override { return m_store->SetUINT64(key, value); }
    STDMETHODIMP SetDouble(REFGUID key, double value) override { return m_store->SetDouble(key, value); }
    STDMETHODIMP SetGUID(REFGUID key, REFGUID value) override { return m_store->SetGUID(key, value); }
    STDMETHODIMP SetString(REFGUID key, LPCWSTR text) override { return m_store->SetString(key, text); }
    STDMETHODIMP SetBlob(REFGUID key, const UINT8* blob, UINT32 size) override {
        return m_store->SetBlob(key, blob, size);
    }
    STDMETHODIMP SetUnknown(REFGUID key, IUnknown* object) override { return m_store->SetUnknown(key, object); }
    STDMETHODIMP LockStore() override { return m_store->LockStore(); }
    STDMETHODIMP UnlockStore() override { return m_store->UnlockStore(); }
    STDMETHODIMP GetCount(UINT32* count) override { return m_store->GetCount(count); }
    STDMETHODIMP GetItemByIndex(UINT32 index, GUID* key, PROPVARIANT* value) override {
        return m_store->GetItemByIndex(index, key, value);
    }
    STDMETHODIMP CopyAllItems(IMFAttributes* target) override { return m_store->CopyAllItems(target); }

protected:
    explicit ForwardedAttributes(IMFAttributes* store) : m_store(store) {}

    IMFAttributes* Store() const { return m_store.Get(); }

private:
    const ComPtr<IMFAttributes> m_store;
};

}  // namespace cvdmft
