/*
 * Implements the spreadsheet interface by turning each member into one waiting call on a Channel,
 * naming the member by a string. Each Remote* class wraps one handle and the shared channel. A
 * member that yields another object builds a new Remote* around the handle in the answer, so one
 * object leads to the next: application, workbooks, workbook, sheets, sheet, pictures, picture.
 * The as* converters check every answer and throw AutomationError on a type the member cannot
 * yield. No call here is deferred.
 */
#include "DispatchApplication.h"

#include "engine/AutomationError.h"

namespace tamblor::engine::dispatch {

namespace {

using sheets::automation::kApplicationHandle;

// The shared failure for the converters when the answer holds a type they do not accept.
[[noreturn]] void unexpected() {
    throw AutomationError(
        QStringLiteral("The spreadsheet application answered with a value of the wrong type."));
}

// A qint32 answer is accepted as well and widened, so 12 gives 12.0.
double asDouble(const Value& v) {
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    if (const auto* i = std::get_if<qint32>(&v))
        return *i;
    unexpected();
}

// A double answer is accepted as well and truncated toward zero: 3.9 gives 3 and -3.9 gives -3.
int asInt(const Value& v) {
    if (const auto* i = std::get_if<qint32>(&v))
        return *i;
    if (const auto* d = std::get_if<double>(&v))
        return int(*d);
    unexpected();
}

QString asText(const Value& v) {
    if (const auto* s = std::get_if<QString>(&v))
        return *s;
    unexpected();
}

// An empty answer, such as ActiveWorkbook with nothing open, is reported as a missing object
// rather than as a wrong type.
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
    // Methods are sent as gets too (Select, Delete, SaveAs), so they also wait for an answer,
    // which their callers drop.
    Value get(std::string_view member, std::initializer_list<Value> arguments = {}) {
        return m_channel->call(m_handle, member, CallKind::Get, arguments);
    }
    void put(std::string_view member, Value value) {
        m_channel->call(m_handle, member, CallKind::Put, {std::move(value)});
    }
    // Wraps the returned object in a T that shares this channel; throws before T is built if the
    // answer is not a handle.
    template <typename T>
    std::shared_ptr<T> object(std::string_view member,
                              std::initializer_list<Value> arguments = {}) {
        return std::make_shared<T>(m_channel, asObject(get(member, arguments)));
    }

    std::shared_ptr<Channel> m_channel;
    ObjectHandle m_handle;
};

// The private base keeps get, put and object out of the Picture interface; using Remote::Remote
// takes over its (channel, handle) constructor.
class RemotePicture final : public Picture, Remote {
public:
    using Remote::Remote;
    double top() override { return asDouble(get("Top")); }
    double left() override { return asDouble(get("Left")); }
    double width() override { return asDouble(get("Width")); }
    double height() override { return asDouble(get("Height")); }
    void select() override { get("Select"); }
};

class RemotePictures final : public Pictures, Remote {
public:
    using Remote::Remote;
    std::shared_ptr<Picture> insert(const QString& path) override {
        return object<RemotePicture>("Insert", {path});
    }
    int count() override { return asInt(get("Count")); }
    std::shared_ptr<Picture> item(int index) override {
        // The index is passed on unchanged as a qint32.
        return object<RemotePicture>("Item", {qint32(index)});
    }
};

class RemoteSheet final : public Sheet, Remote {
public:
    using Remote::Remote;
    QString name() override { return asText(get("Name")); }
    void setName(const QString& name) override { put("Name", name); }
    std::shared_ptr<Pictures> pictures() override { return object<RemotePictures>("Pictures"); }
    void remove() override { get("Delete"); }
};

class RemoteSheets final : public Sheets, Remote {
public:
    using Remote::Remote;
    std::shared_ptr<Sheet> add() override { return object<RemoteSheet>("Add"); }
    int count() override { return asInt(get("Count")); }
    std::shared_ptr<Sheet> item(int index) override {
        return object<RemoteSheet>("Item", {qint32(index)});
    }
};

class RemoteWorkbook final : public Workbook, Remote {
public:
    using Remote::Remote;
    std::shared_ptr<Sheet> activeSheet() override { return object<RemoteSheet>("ActiveSheet"); }
    std::shared_ptr<Sheets> sheets() override { return object<RemoteSheets>("Sheets"); }
    void saveAs(const QString& path) override { get("SaveAs", {path}); }
};

class RemoteWorkbooks final : public Workbooks, Remote {
public:
    using Remote::Remote;
    std::shared_ptr<Workbook> add() override { return object<RemoteWorkbook>("Add"); }
    std::shared_ptr<Workbook> open(const QString& path) override {
        return object<RemoteWorkbook>("Open", {path});
    }
};

class RemoteSelection final : public Selection, Remote {
public:
    using Remote::Remote;
    void setTop(double points) override { put("Top", points); }
    void setLeft(double points) override { put("Left", points); }
};

class RemoteApplication final : public SpreadsheetApplication, Remote {
public:
    // The application object has a fixed handle known to both sides, so no call is needed to reach
    // it.
    explicit RemoteApplication(std::shared_ptr<Channel> channel)
        : Remote(std::move(channel), kApplicationHandle) {}
    // The default property has no name.
    QString name() override { return asText(get("")); }
    void setDisplayAlerts(bool on) override { put("DisplayAlerts", on); }
    void setVisible(bool on) override { put("Visible", on); }
    std::shared_ptr<Workbooks> workbooks() override { return object<RemoteWorkbooks>("Workbooks"); }
    std::shared_ptr<Workbook> activeWorkbook() override {
        return object<RemoteWorkbook>("ActiveWorkbook");
    }
    std::shared_ptr<Sheet> activeSheet() override { return object<RemoteSheet>("ActiveSheet"); }
    std::shared_ptr<Sheets> sheets() override { return object<RemoteSheets>("Sheets"); }
    std::shared_ptr<Selection> selection() override { return object<RemoteSelection>("Selection"); }
};

} // namespace

// Each call builds a separate tree of wrappers; the trees share only the channel.
std::shared_ptr<SpreadsheetApplication> makeDispatchApplication(std::shared_ptr<Channel> channel) {
    return std::make_shared<RemoteApplication>(std::move(channel));
}

} // namespace tamblor::engine::dispatch
