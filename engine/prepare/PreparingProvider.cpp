#include "engine/prepare/PreparingProvider.h"

#include "pictureprep/PreparationQueue.h"

#include <QTemporaryDir>
#include <QThread>

namespace tamblor::engine {

using pictureprep::PicturePreparer;
using pictureprep::PreparationQueue;

// The run's copies folder and its queue; the queue ends before the folder goes.
struct Preparation {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/tamblor-pictures-XXXXXX")};
    std::unique_ptr<PicturePreparer> preparer;
    std::unique_ptr<PreparationQueue> queue;

    pictureprep::PreparedPicture take(const QString& path) {
        if (!queue)
            return {path};
        return queue->take(path);
    }
};

namespace {

class PreparingPictures final : public Pictures {
public:
    PreparingPictures(std::shared_ptr<Pictures> inner, std::shared_ptr<Preparation> preparation)
        : m_inner(std::move(inner)), m_preparation(std::move(preparation)) {}
    // A copy is shown at the original's size: not every application reads the resolution the
    // copy carries for it (LibreOffice ignores its Exif block). The copy's whole pixels are not
    // quite in the original's ratio, so a locked ratio would move the first side set when the
    // second is: both are set unlocked.
    std::shared_ptr<Picture> insert(const QString& path) override {
        const pictureprep::PreparedPicture prepared = m_preparation->take(path);
        auto picture = m_inner->insert(prepared.path);
        if (picture && prepared.copy && prepared.widthPoints > 0.0 && prepared.heightPoints > 0.0) {
            const bool locked = picture->lockAspectRatio();
            if (locked)
                picture->setLockAspectRatio(false);
            picture->setWidth(prepared.widthPoints);
            picture->setHeight(prepared.heightPoints);
            if (locked)
                picture->setLockAspectRatio(true);
        }
        return picture;
    }
    int count() override { return m_inner->count(); }
    std::shared_ptr<Picture> item(int index) override { return m_inner->item(index); }

private:
    std::shared_ptr<Pictures> m_inner;
    std::shared_ptr<Preparation> m_preparation;
};

class PreparingSheet final : public Sheet {
public:
    PreparingSheet(std::shared_ptr<Sheet> inner, std::shared_ptr<Preparation> preparation)
        : m_inner(std::move(inner)), m_preparation(std::move(preparation)) {}
    QString name() override { return m_inner->name(); }
    void setName(const QString& name) override { m_inner->setName(name); }
    std::shared_ptr<Pictures> pictures() override {
        return std::make_shared<PreparingPictures>(m_inner->pictures(), m_preparation);
    }
    void remove() override { m_inner->remove(); }
    std::shared_ptr<UsedRange> usedRange() override { return m_inner->usedRange(); }
    std::shared_ptr<Range> range(const QString& reference) override {
        return m_inner->range(reference);
    }
    std::shared_ptr<Range> cells(int row, int column) override {
        return m_inner->cells(row, column);
    }
    std::shared_ptr<Hyperlinks> hyperlinks() override { return m_inner->hyperlinks(); }

private:
    std::shared_ptr<Sheet> m_inner;
    std::shared_ptr<Preparation> m_preparation;
};

std::shared_ptr<Sheet> wrap(std::shared_ptr<Sheet> sheet, const std::shared_ptr<Preparation>& p) {
    return sheet ? std::make_shared<PreparingSheet>(std::move(sheet), p) : nullptr;
}

class PreparingSheets final : public Sheets {
public:
    PreparingSheets(std::shared_ptr<Sheets> inner, std::shared_ptr<Preparation> preparation)
        : m_inner(std::move(inner)), m_preparation(std::move(preparation)) {}
    std::shared_ptr<Sheet> add() override { return wrap(m_inner->add(), m_preparation); }
    int count() override { return m_inner->count(); }
    std::shared_ptr<Sheet> item(int index) override {
        return wrap(m_inner->item(index), m_preparation);
    }

private:
    std::shared_ptr<Sheets> m_inner;
    std::shared_ptr<Preparation> m_preparation;
};

class PreparingWorkbook final : public Workbook {
public:
    PreparingWorkbook(std::shared_ptr<Workbook> inner, std::shared_ptr<Preparation> preparation)
        : m_inner(std::move(inner)), m_preparation(std::move(preparation)) {}
    std::shared_ptr<Sheet> activeSheet() override {
        return wrap(m_inner->activeSheet(), m_preparation);
    }
    std::shared_ptr<Sheets> sheets() override {
        return std::make_shared<PreparingSheets>(m_inner->sheets(), m_preparation);
    }
    void saveAs(const QString& path) override { m_inner->saveAs(path); }
    void activate() override { m_inner->activate(); }

private:
    std::shared_ptr<Workbook> m_inner;
    std::shared_ptr<Preparation> m_preparation;
};

std::shared_ptr<Workbook> wrap(std::shared_ptr<Workbook> book,
                               const std::shared_ptr<Preparation>& p) {
    return book ? std::make_shared<PreparingWorkbook>(std::move(book), p) : nullptr;
}

class PreparingWorkbooks final : public Workbooks {
public:
    PreparingWorkbooks(std::shared_ptr<Workbooks> inner, std::shared_ptr<Preparation> preparation)
        : m_inner(std::move(inner)), m_preparation(std::move(preparation)) {}
    std::shared_ptr<Workbook> add() override { return wrap(m_inner->add(), m_preparation); }
    std::shared_ptr<Workbook> open(const QString& path) override {
        return wrap(m_inner->open(path), m_preparation);
    }

private:
    std::shared_ptr<Workbooks> m_inner;
    std::shared_ptr<Preparation> m_preparation;
};

class PreparingApplication final : public SpreadsheetApplication {
public:
    PreparingApplication(std::shared_ptr<SpreadsheetApplication> inner,
                         std::shared_ptr<Preparation> preparation)
        : m_inner(std::move(inner)), m_preparation(std::move(preparation)) {}
    QString name() override { return m_inner->name(); }
    void setDisplayAlerts(bool on) override { m_inner->setDisplayAlerts(on); }
    void setVisible(bool on) override { m_inner->setVisible(on); }
    std::shared_ptr<Workbooks> workbooks() override {
        return std::make_shared<PreparingWorkbooks>(m_inner->workbooks(), m_preparation);
    }
    std::shared_ptr<Workbook> activeWorkbook() override {
        return wrap(m_inner->activeWorkbook(), m_preparation);
    }
    std::shared_ptr<Sheet> activeSheet() override {
        return wrap(m_inner->activeSheet(), m_preparation);
    }
    std::shared_ptr<Sheets> sheets() override {
        return std::make_shared<PreparingSheets>(m_inner->sheets(), m_preparation);
    }
    std::shared_ptr<Selection> selection() override { return m_inner->selection(); }
    // Every call goes through unchanged, so the inner application may defer them as it would.
    void deferCalls() override { m_inner->deferCalls(); }
    void settle() override { m_inner->settle(); }

private:
    std::shared_ptr<SpreadsheetApplication> m_inner;
    std::shared_ptr<Preparation> m_preparation;
};

} // namespace

PreparingProvider::PreparingProvider(ApplicationProvider& inner, const QStringList& paths,
                                     const pictureoptions::ShrinkOptions& shrink)
    : m_inner(inner), m_preparation(std::make_shared<Preparation>()) {
    // Without a private folder nothing is copied: every picture goes in as it is.
    if (!m_preparation->folder.isValid())
        return;
    const auto reader = inner.product() == SpreadsheetProduct::LibreOfficeCalc
                            ? pictureprep::PictureReader::Calc
                            : pictureprep::PictureReader::Package;
    m_preparation->preparer =
        std::make_unique<PicturePreparer>(shrink, m_preparation->folder.path(), reader);
    // Workers beside the run's own thread, a few pictures ahead each: memory stays bounded.
    const int workers = qMax(1, QThread::idealThreadCount());
    m_preparation->queue = std::make_unique<PreparationQueue>(
        paths,
        [preparer = m_preparation->preparer.get()](const QString& path, int index) {
            return preparer->prepare(path, index);
        },
        workers, 2 * workers);
}

PreparingProvider::~PreparingProvider() {
    m_preparation->queue.reset();
}

std::shared_ptr<SpreadsheetApplication> PreparingProvider::create() {
    return std::make_shared<PreparingApplication>(m_inner.create(), m_preparation);
}

std::shared_ptr<SpreadsheetApplication> PreparingProvider::attach() {
    return std::make_shared<PreparingApplication>(m_inner.attach(), m_preparation);
}

} // namespace tamblor::engine
