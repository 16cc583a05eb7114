#pragma once
// The one error type of the store layer: a numeric code with the store's message. Every
// failure of a model call, a write, a read or a query reaches the caller as a StoreError.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kelvaro::store {

using obx_err = int;

// Codes follow the published numbering of the object-store C interface, so callers that
// compare codes read them as they would there.
enum ErrorCode : obx_err {
    OBX_SUCCESS = 0,
    OBX_NOT_FOUND = 404,
    OBX_ERROR_ILLEGAL_STATE = 10001,
    OBX_ERROR_ILLEGAL_ARGUMENT = 10002,
    OBX_ERROR_ALLOCATION = 10003,
    OBX_ERROR_FEATURE_NOT_AVAILABLE = 10005,
    OBX_ERROR_IO = 10007,
    OBX_ERROR_GENERAL = 10098,
    OBX_ERROR_DB_FULL = 10101,
    OBX_ERROR_MAX_READERS_EXCEEDED = 10102,
    OBX_ERROR_DB_GENERAL = 10198,
    OBX_ERROR_STORAGE_GENERAL = 10199,
    OBX_ERROR_UNIQUE_VIOLATED = 10201,
    OBX_ERROR_PROPERTY_TYPE_MISMATCH = 10203,
    OBX_ERROR_ID_ALREADY_EXISTS = 10210,
    OBX_ERROR_ID_NOT_FOUND = 10211,
    OBX_ERROR_SCHEMA = 10501,
    OBX_ERROR_FILE_CORRUPT = 10502,
};

class StoreError : public std::runtime_error {
public:
    StoreError(obx_err code, const std::string &message, int systemError = 0)
        : std::runtime_error(message), code_(code), systemError_(systemError) {}
    obx_err code() const noexcept { return code_; }
    // The system's error number behind a failed file operation; 0 when there is none.
    int systemError() const noexcept { return systemError_; }
    // A write the disk had no room for (a full disk, a used-up quota, the file-size limit).
    bool noRoomOnDisk() const noexcept;

private:
    obx_err code_;
    int systemError_ = 0;
};

// A model the store refused while it was being built (the code and message of the first failing call).
class ModelError : public StoreError {
public:
    using StoreError::StoreError;
};

}  // namespace kelvaro::store
