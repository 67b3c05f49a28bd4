#pragma once

#include <QIODevice>

#include <memory>

struct zip_file;

namespace tamblor::sheets {

class ZipReader;

// A read-only device over one entry of an opened package, inflated as it is read: reading on
// costs only what is read, going back starts the entry again. Never holds the entry in memory.
class ZipEntryDevice final : public QIODevice {
public:
    // Opens the entry; check isOpen().
    ZipEntryDevice(std::shared_ptr<const ZipReader> zip, qint64 index, qint64 size);
    ~ZipEntryDevice() override;
    qint64 size() const override { return m_size; }
    bool seek(qint64 position) override;
    void close() override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    bool restart();

    std::shared_ptr<const ZipReader> m_zip;
    qint64 m_index;
    qint64 m_size;
    zip_file* m_file = nullptr;
    // Where the entry's stream stands (QIODevice may be ahead of it after a seek).
    qint64 m_streamAt = 0;
};

} // namespace tamblor::sheets
