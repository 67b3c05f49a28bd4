// libFuzzer target: the picture header probes over arbitrary bytes.
#include "sheets/model/ImageProbe.h"
#include "sheets/model/ModelError.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

using namespace tamblor::sheets;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        ImageInfo info = probeImage(
            QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
        if (info.pixelWidth <= 0 || info.pixelHeight <= 0 || !(info.widthPoints > 0) ||
            !(info.heightPoints > 0))
            __builtin_trap(); // a picture must have a size
    } catch (const ModelError&) {
    }
    return 0;
}
