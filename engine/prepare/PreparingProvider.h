#pragma once

#include "engine/SpreadsheetApplication.h"
#include "pictureoptions/PictureOptions.h"

#include <QStringList>
#include <memory>

namespace tamblor::engine {

struct Preparation;

// Hands out the provider's instances wrapped so that each picture a run inserts is the file
// prepared for it ahead of the run (a smaller copy, or a JPEG/PNG copy of a format the
// application cannot store), while every other call goes through unchanged. The copies live in
// a private temporary folder that goes with this provider; the originals are only read.
class PreparingProvider final : public ApplicationProvider {
public:
    // `paths`: the run's list, in order, so that its pictures are prepared ahead.
    PreparingProvider(ApplicationProvider& inner, const QStringList& paths,
                      const pictureoptions::ShrinkOptions& shrink);
    ~PreparingProvider() override;

    std::shared_ptr<SpreadsheetApplication> create() override;
    std::shared_ptr<SpreadsheetApplication> attach() override;
    QString applicationName() const override { return m_inner.applicationName(); }
    SpreadsheetProduct product() const override { return m_inner.product(); }

private:
    ApplicationProvider& m_inner;
    std::shared_ptr<Preparation> m_preparation;
};

} // namespace tamblor::engine
