#include "engine/prepare/PreparingProvider.h"

#include "engine/ForwardingApplication.h"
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

class PreparingPictures final : public ForwardingPictures {
public:
    PreparingPictures(std::shared_ptr<Pictures> inner, std::shared_ptr<Preparation> preparation)
        : ForwardingPictures(std::move(inner)), m_preparation(std::move(preparation)) {}
    // A copy is shown at the original's size: not every application reads the resolution the
    // copy carries for it (LibreOffice ignores its Exif block). The copy's whole pixels are not
    // quite in the original's ratio, so a locked ratio would move the first side set when the
    // second is: both are set unlocked. A picture just inserted has its ratio locked, so it is
    // locked again without asking (an answered call a picture less).
    std::shared_ptr<Picture> insert(const QString& path) override {
        const pictureprep::PreparedPicture prepared = m_preparation->take(path);
        auto picture = m_inner->insert(prepared.path);
        if (picture && prepared.copy && prepared.widthPoints > 0.0 && prepared.heightPoints > 0.0) {
            picture->setLockAspectRatio(false);
            picture->setWidth(prepared.widthPoints);
            picture->setHeight(prepared.heightPoints);
            picture->setLockAspectRatio(true);
        }
        return picture;
    }

private:
    std::shared_ptr<Preparation> m_preparation;
};

// Every sheet's pictures insert the prepared files; every other call goes through unchanged, so
// the inner application may defer them as it would.
class PreparingHooks final : public ForwardingHooks {
public:
    explicit PreparingHooks(std::shared_ptr<Preparation> preparation)
        : m_preparation(std::move(preparation)) {}
    std::shared_ptr<Pictures> pictures(std::shared_ptr<Pictures> inner) override {
        return inner ? std::make_shared<PreparingPictures>(std::move(inner), m_preparation)
                     : nullptr;
    }

private:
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
    return std::make_shared<ForwardingApplication>(m_inner.create(),
                                                   std::make_shared<PreparingHooks>(m_preparation));
}

std::shared_ptr<SpreadsheetApplication> PreparingProvider::attach() {
    return std::make_shared<ForwardingApplication>(m_inner.attach(),
                                                   std::make_shared<PreparingHooks>(m_preparation));
}

} // namespace tamblor::engine
