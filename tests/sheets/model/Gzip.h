/*
 * Compresses a byte array into one gzip stream with a single deflate call, for tests that hand
 * compressed pictures to the prober.
 */
#pragma once

#include <QByteArray>
#include <zlib.h>

// gzip-compresses bytes, as .emz and .wmz files are.
inline QByteArray gzipped(const QByteArray& plain) {
    z_stream stream{};
    // 16 + MAX_WBITS makes zlib write a gzip header and trailer instead of a zlib wrapper.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound plus 32 spare bytes leaves enough room for one Z_FINISH call to finish the
    // whole stream.
    QByteArray out(int(deflateBound(&stream, uLong(plain.size()))) + 32, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}
