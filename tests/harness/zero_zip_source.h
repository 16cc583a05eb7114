#pragma once
// A libzip source of that many zero bytes, made as it is read: a pack can carry a huge entry
// without the test or bench holding it in memory. The archive owns the source once it is added.

#include <zip.h>

#include <algorithm>
#include <cstring>

namespace kelvaro::test {

namespace detail {
struct ZeroSource {
    zip_uint64_t size = 0;
    zip_uint64_t at = 0;
    zip_error_t error{};
};

inline zip_int64_t readZeros(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command) {
    auto *source = static_cast<ZeroSource *>(state);
    switch (command) {
        case ZIP_SOURCE_OPEN:
            source->at = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            const zip_uint64_t n = std::min(length, source->size - source->at);
            std::memset(data, 0, n);
            source->at += n;
            return static_cast<zip_int64_t>(n);
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto *st = static_cast<zip_stat_t *>(data);
            zip_stat_init(st);
            st->size = source->size;
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&source->error, data, length);
        case ZIP_SOURCE_FREE:
            zip_error_fini(&source->error);
            delete source;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}
}  // namespace detail

inline zip_source_t *zeroZipSource(zip_t *archive, zip_uint64_t size) {
    auto *zeros = new detail::ZeroSource;
    zeros->size = size;
    zip_error_init(&zeros->error);
    return zip_source_function(archive, detail::readZeros, zeros);
}

}  // namespace kelvaro::test
