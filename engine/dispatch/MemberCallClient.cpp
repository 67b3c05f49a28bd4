/*
 * Implements the spreadsheet interface as member calls through a Channel, naming members by the
 * Member enumeration, in a form that lets the channel defer work. Reads that return a scalar go
 * through call() and wait. Writes and methods whose result is dropped go through post(), and
 * members that return an object go through postForObject(), so between deferCalls() and settle() a
 * chain such as workbooks, add, sheets can be sent without waiting. Each wrapper keeps its handle
 * in a shared HandleCell and reads it at every call. The as* helpers convert answers and throw
 * AutomationError on a type the member cannot yield.
 */
#include "engine/dispatch/MemberCallClient.h"

#include "engine/AutomationError.h"

namespace tamblor::engine::dispatch {

namespace {

using sheets::protocol::kApplicationHandle;

[[noreturn]] void unexpected() {
    throw AutomationError(
        QStringLiteral("The spreadsheet application answered with a value of the wrong type."));
}

// A qint32 answer is widened, so 7 gives 7.0.
double asDouble(const Value& v) {
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    if (const auto* i = std::get_if<qint32>(&v))
        return *i;
    unexpected();
}

// A double answer is truncated toward zero, so 2.7 gives 2.
int asInt(const Value& v) {
    if (const auto* i = std::get_if<qint32>(&v))
        return *i;
    if (const auto* d = std::get_if<double>(&v))
        return int(*d);
    unexpected();
}

// A bool is used as it is; otherwise the answer goes through asInt, so a qint32 of -1 gives true
// but a double of 0.5 truncates to 0 and gives false.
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

// One object of the application: a handle and the channel that reaches it.
// Calls whose answer is not used go out through post(), so that a channel may defer them.
class Remote {
public:
    Remote(std::shared_ptr<Channel> channel, HandleCell handle)
        : m_channel(std::move(channel)), m_handle(std::move(handle)) {}

protected:
    // Reads the cell at call time, so the call uses whatever handle the channel has written into
    // it by then.
    Value get(Member member, std::initializer_list<Value> arguments = {}) {
        return m_channel->call(*m_handle, member, CallKind::Get, arguments);
    }
    // A method whose result is not used.
    void run(Member member, std::initializer_list<Value> arguments = {}) {
        // Sent as a get through post(), so while deferring it may return before it is carried out,
        // and its failure shows up at a later call() or settle().
        m_channel->post(*m_handle, member, CallKind::Get, arguments);
    }
    // Property writes need no answer, so they may be deferred as well.
    void put(Member member, Value value) {
        m_channel->post(*m_handle, member, CallKind::Put, {std::move(value)});
    }
    // The new wrapper takes the cell from postForObject() rather than a handle, so calls on the
    // object can be sent before the answer that names it arrives.
    template <typename T>
    std::shared_ptr<T> object(Member member, std::initializer_list<Value> arguments = {}) {
        return std::make_shared<T>(
            m_channel, m_channel->postForObject(*m_handle, member, CallKind::Get, arguments));
    }

    // Shared with every wrapper made from this one, so deferring on any of them affects all.
    std::shared_ptr<Channel> m_channel;
    // Shared with the channel, which may fill it in after this wrapper is built.
    HandleCell m_handle;
};

class RemotePicture final : public Picture, Remote {
public:
    using Remote::Remote;
    double top() override { return asDouble(get(Member::Top)); }
    double left() override { return asDouble(get(Member::Left)); }
    double width() override { return asDouble(get(Member::Width)); }
    double height() override { return asDouble(get(Member::Height)); }
    void select() override { run(Member::Select); }
    void setTop(double points) override { put(Member::Top, points); }
    void setLeft(double points) override { put(Member::Left, points); }
    // The integer answer is cast straight to Placement; it goes through asInt, so a double answer
    // is truncated first.
    Placement placement() override { return Placement(asInt(get(Member::Placement))); }
    void setPlacement(Placement placement) override { put(Member::Placement, qint32(placement)); }
    void setWidth(double points) override { put(Member::Width, points); }
    void setHeight(double points) override { put(Member::Height, points); }
    double rotation() override { return asDouble(get(Member::Rotation)); }
    void setRotation(double degrees) override { put(Member::Rotation, degrees); }
    // The axis is sent as a qint32; Flip is a method whose result is dropped, so it may be
    // deferred.
    void flip(FlipAxis axis) override { run(Member::Flip, {qint32(axis)}); }
    bool horizontalFlip() override { return asBool(get(Member::HorizontalFlip)); }
    bool verticalFlip() override { return asBool(get(Member::VerticalFlip)); }
    bool lockAspectRatio() override { return asBool(get(Member::LockAspectRatio)); }
    void setLockAspectRatio(bool on) override { put(Member::LockAspectRatio, on); }
};

// An empty answer gives an empty CellValue, and a bool becomes the text TRUE or FALSE. Any other
// type goes through asDouble, which throws unless the type is numeric.
CellValue asCellValue(const Value& v) {
    if (std::holds_alternative<std::monostate>(v))
        return {};
    if (const auto* s = std::get_if<QString>(&v))
        return *s;
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    return asDouble(v);
}

// Only a double or text is sent as it is; every other CellValue alternative, the empty one
// included, is sent as a default Value.
Value toValue(const CellValue& value) {
    if (const auto* d = std::get_if<double>(&value))
        return *d;
    if (const auto* s = std::get_if<QString>(&value))
        return *s;
    return {};
}

class RemoteRange final : public Range, Remote {
public:
    using Remote::Remote;
    CellValue value() override { return asCellValue(get(Member::Value)); }
    // A scalar answer gives a one-element result; a ValueList answer gives its items converted one
    // by one, in the list's order.
    std::vector<CellValue> values() override {
        const Value answer = get(Member::Value);
        const auto* list = std::get_if<sheets::protocol::ValueList>(&answer);
        if (!list)
            return {asCellValue(answer)};
        std::vector<CellValue> values;
        values.reserve(size_t(list->items.size()));
        for (const auto& item : list->items)
            values.push_back(
                std::visit([](const auto& scalar) { return asCellValue(scalar); }, item));
        return values;
    }
    void setValue(const CellValue& value) override { put(Member::Value, toValue(value)); }
    double top() override { return asDouble(get(Member::Top)); }
    double left() override { return asDouble(get(Member::Left)); }
    double width() override { return asDouble(get(Member::Width)); }
    double height() override { return asDouble(get(Member::Height)); }
    double rowHeight() override { return asDouble(get(Member::RowHeight)); }
    void setRowHeight(double points) override { put(Member::RowHeight, points); }
    double columnWidth() override { return asDouble(get(Member::ColumnWidth)); }
    void setColumnWidth(double points) override { put(Member::ColumnWidth, points); }
    // Used by RemoteHyperlinks to send this cell as an argument. The cell is read at that moment,
    // so while deferring this may still be the name the channel gave the object before its answer
    // came.
    ObjectHandle handle() const { return *m_handle; }
};

class RemoteHyperlinks final : public Hyperlinks, Remote {
public:
    using Remote::Remote;
    // Add(Anchor, Address, SubAddress, ScreenTip, TextToDisplay).
    void add(Range& anchor, const QString& address, const QString& text) override {
        // Only a RemoteRange carries a handle that can be sent; a Range of any other
        // implementation is refused before any call is made.
        auto* remote = dynamic_cast<RemoteRange*>(&anchor);
        if (!remote)
            throw AutomationError(QStringLiteral(
                "The anchor of a hyperlink must be a cell of the same application."));
        get(Member::Add, {remote->handle(), address, QString(), QString(), text});
    }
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

// Only the Count of the Rows collection is needed, so this wrapper implements no interface.
class RemoteUsedRows final : public Remote {
public:
    using Remote::Remote;
    int count() { return asInt(get(Member::Count)); }
};

class RemoteUsedRange final : public UsedRange, Remote {
public:
    using Remote::Remote;
    int row() override { return asInt(get(Member::Row)); }
    // Takes two calls: Rows returns the collection, which may be deferred, then Count waits for
    // its answer.
    int rowCount() override { return object<RemoteUsedRows>(Member::Rows)->count(); }
};

class RemoteSheet final : public Sheet, Remote {
public:
    using Remote::Remote;
    QString name() override { return asText(get(Member::Name)); }
    void setName(const QString& name) override { put(Member::Name, name); }
    std::shared_ptr<Pictures> pictures() override {
        return object<RemotePictures>(Member::Pictures);
    }
    // Delete goes through run(), so while deferring the sheet may be removed later than this call
    // returns.
    void remove() override { run(Member::Delete); }
    std::shared_ptr<UsedRange> usedRange() override {
        return object<RemoteUsedRange>(Member::UsedRange);
    }
    std::shared_ptr<Range> range(const QString& reference) override {
        return object<RemoteRange>(Member::Range, {reference});
    }
    std::shared_ptr<Range> cells(int row, int column) override {
        return object<RemoteRange>(Member::Cells, {qint32(row), qint32(column)});
    }
    std::shared_ptr<Hyperlinks> hyperlinks() override {
        return object<RemoteHyperlinks>(Member::Hyperlinks);
    }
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
    // SaveAs may be deferred too, in which case a failure to save shows up at the next call() or
    // settle().
    void saveAs(const QString& path) override { run(Member::SaveAs, {path}); }
    void activate() override { run(Member::Activate); }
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
    // The application's handle is fixed, so its cell is filled from the start.
    explicit RemoteApplication(std::shared_ptr<Channel> channel)
        : Remote(std::move(channel), std::make_shared<ObjectHandle>(kApplicationHandle)) {}
    // Both go straight to the channel that every wrapper made from this application shares, so
    // deferring here defers the calls on all of them.
    void deferCalls() override { m_channel->defer(); }
    void settle() override { m_channel->settle(); }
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

// Each call builds a separate wrapper tree over the given channel.
std::shared_ptr<SpreadsheetApplication> makeMemberCallClient(std::shared_ptr<Channel> channel) {
    return std::make_shared<RemoteApplication>(std::move(channel));
}

} // namespace tamblor::engine::dispatch
