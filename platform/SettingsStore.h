#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace tamblor::platform {

// The program's remembered values, each addressed by one key.
enum class SettingKey {
    Option1,
    Option2,
    Option3,
    Option4,
    Option5,
    Option6,
    Text1,
    Extension,
    LastFolder,
    ImageFolder,
    Snapshot,
    SpreadsheetApplication,
    // The picture options (pictureoptions/PictureOptionsSettings reads and writes them).
    PictureSize,
    PictureWidth,
    PictureHeight,
    Enlarge,
    Upright,
    Shrink,
    MaxPixels,
    JpegQuality,
    StartCell,
    FilePlacement,
    Wrap,
    Gap,
    CellPerPicture,
    Caption,
    CaptionLink,
    SheetNames,
    Match,
    MatchSheet,
    MatchNameColumn,
    MatchFirstRow,
    MatchPictureColumn,
    LengthUnit,
    WindowPlacement,
};

struct SettingInfo {
    SettingKey key;
    const char* name;
    // The default that the program's readers supply, as the text a read returns.
    const char* defaultText;
};

// The one table of every key, its stored name and its usual default.
const SettingInfo& settingInfo(SettingKey key);

// Per-user text values. A read never creates anything; a write that the platform refuses throws
// SettingsWriteError.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored text, or defaultText when the key was never written.
    virtual QString read(SettingKey key, const QString& defaultText) = 0;
    // Read with the table's default.
    QString read(SettingKey key) {
        return read(key, QString::fromLatin1(settingInfo(key).defaultText));
    }
    void write(SettingKey key, const QString& value) { write({{key, value}}); }
    // Writes several keys in order, as one change of the store.
    virtual void write(const QList<QPair<SettingKey, QString>>& values) = 0;
};

} // namespace tamblor::platform
