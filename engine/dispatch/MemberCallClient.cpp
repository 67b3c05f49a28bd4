#include "engine/dispatch/MemberCallClient.h"

#include "engine/AutomationError.h"

namespace tamblor::engine::dispatch {

namespace {

using sheets::protocol::kApplicationHandle;

[[noreturn]] void unexpected() {
    throw AutomationError(
        QStringLiteral("The spreadsheet application answered with a value of the wrong type."));
}

double asDouble(const Value& v) {
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    if (const auto* i = std::get_if<qint32>(&v))
        return *i;
    unexpected();
}

int asInt(const Value& v) {
    if (const auto* i = std::get_if<qint32>(&v))
        return *i;
    if (const auto* d = std::get_if<double>(&v))
        return int(*d);
    unexpected();
}

bool asBool(const Value& v) {
    if (const auto* b = std::get_if<bool>(&v))
        return *b;
    return asInt(v) != 0;
}

QString asText(const Value& v) {
    if (const auto* s = std::get_if<QString>(&v))
        return *s;
    unexpected();
}

ObjectHandle asObject(const Value& v) {
    if (const auto* h = std::get_if<ObjectHandle>(&v))
        return *h;
    if (std::holds_alternative<std::monostate>(v))
        throw AutomationError(QStringLiteral("The object does not exist (no workbook is open)."));
    unexpected();
}

// One object of the application: a handle and the channel that reaches it.
class Remote {
public:
    Remote(std::shared_ptr<Channel> channel, ObjectHandle handle)
        : m_channel(std::move(channel)), m_handle(handle) {}

protected:
    Value get(Member member, std::initializer_list<Value> arguments = {}) {
        return m_channel->call(m_handle, member, CallKind::Get, arguments);
    }
    void put(Member member, Value value) {
        m_channel->call(m_handle, member, CallKind::Put, {std::move(value)});
    }
    template <typename T>
    std::shared_ptr<T> object(Member member, std::initializer_list<Value> arguments = {}) {
        return std::make_shared<T>(m_channel, asObject(get(member, arguments)));
    }

    std::shared_ptr<Channel> m_channel;
    ObjectHandle m_handle;
};

class RemotePicture final : public Picture, Remote {
public:
    using Remote::Remote;
    double top() override { return asDouble(get(Member::Top)); }
    double left() override { return asDouble(get(Member::Left)); }
    double width() override { return asDouble(get(Member::Width)); }
    double height() override { return asDouble(get(Member::Height)); }
    void select() override { get(Member::Select); }
    void setTop(double points) override { put(Member::Top, points); }
    void setLeft(double points) override { put(Member::Left, points); }
    void setWidth(double points) override { put(Member::Width, points); }
    void setHeight(double points) override { put(Member::Height, points); }
    double rotation() override { return asDouble(get(Member::Rotation)); }
    void setRotation(double degrees) override { put(Member::Rotation, degrees); }
    void flip(FlipAxis axis) override { get(Member::Flip, {qint32(axis)}); }
    bool horizontalFlip() override { return asBool(get(Member::HorizontalFlip)); }
    bool verticalFlip() override { return asBool(get(Member::VerticalFlip)); }
    bool lockAspectRatio() override { return asBool(get(Member::LockAspectRatio)); }
    void setLockAspectRatio(bool on) override { put(Member::LockAspectRatio, on); }
};

class RemotePictures final : public Pictures, Remote {
public:
    using Remote::Remote;
    std::shared_ptr<Picture> insert(const QString& path) override {
        return object<RemotePicture>(Member::Insert, {path});
    }
    int count() override { return asInt(get(Member::Count)); }
    std::shared_ptr<Picture> item(int index) override {
        return object<RemotePicture>(Member::Item, {qint32(index)});
    }
};

class RemoteSheet final : public Sheet, Remote {
public:
    using Remote::Remote;
    QString name() override { return asText(get(Member::Name)); }
    void setName(const QString& name) override { put(Member::Name, name); }
    std::shared_ptr<Pictures> pictures() override {
        return object<RemotePictures>(Member::Pictures);
    }
    void remove() override { get(Member::Delete); }
};

class RemoteSheets final : public Sheets, Remote {
public:
    using Remote::Remote;
    std::shared_ptr<Sheet> add() override { return object<RemoteSheet>(Member::Add); }
    int count() override { return asInt(get(Member::Count)); }
    std::shared_ptr<Sheet> item(int index) override {
        return object<RemoteSheet>(Member::Item, {qint32(index)});
    }
};

class RemoteWorkbook final : public Workbook, Remote {
public:
    using Remote::Remote;
    std::shared_ptr<Sheet> activeSheet() override {
        return object<RemoteSheet>(Member::ActiveSheet);
    }
    std::shared_ptr<Sheets> sheets() override { return object<RemoteSheets>(Member::Sheets); }
    void saveAs(const QString& path) override { get(Member::SaveAs, {path}); }
};

class RemoteWorkbooks final : public Workbooks, Remote {
public:
    using Remote::Remote;
    std::shared_ptr<Workbook> add() override { return object<RemoteWorkbook>(Member::Add); }
    std::shared_ptr<Workbook> open(const QString& path) override {
        return object<RemoteWorkbook>(Member::Open, {path});
    }
};

class RemoteSelection final : public Selection, Remote {
public:
    using Remote::Remote;
    void setTop(double points) override { put(Member::Top, points); }
    void setLeft(double points) override { put(Member::Left, points); }
};

class RemoteApplication final : public SpreadsheetApplication, Remote {
public:
    explicit RemoteApplication(std::shared_ptr<Channel> channel)
        : Remote(std::move(channel), kApplicationHandle) {}
    // The default property has no name.
    QString name() override { return asText(get(Member::Default)); }
    void setDisplayAlerts(bool on) override { put(Member::DisplayAlerts, on); }
    void setVisible(bool on) override { put(Member::Visible, on); }
    std::shared_ptr<Workbooks> workbooks() override {
        return object<RemoteWorkbooks>(Member::Workbooks);
    }
    std::shared_ptr<Workbook> activeWorkbook() override {
        return object<RemoteWorkbook>(Member::ActiveWorkbook);
    }
    std::shared_ptr<Sheet> activeSheet() override {
        return object<RemoteSheet>(Member::ActiveSheet);
    }
    std::shared_ptr<Sheets> sheets() override { return object<RemoteSheets>(Member::Sheets); }
    std::shared_ptr<Selection> selection() override {
        return object<RemoteSelection>(Member::Selection);
    }
};

} // namespace

std::shared_ptr<SpreadsheetApplication> makeMemberCallClient(std::shared_ptr<Channel> channel) {
    return std::make_shared<RemoteApplication>(std::move(channel));
}

} // namespace tamblor::engine::dispatch
