/*
 * A run window driven by public fields: a test sets the options, target and list before a run,
 * then reads the progress values, texts and busy changes the run recorded. Each yield calls
 * onYield when one is set, so a test can empty the list, kill the application or press stop in the
 * middle of a run.
 */
#pragma once

#include "engine/run/RunWindow.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace tamblor::testing {

// The window as the run sees it: options, target, list, and what the run shows.
class ScriptedRunWindow final : public engine::RunWindow {
public:
    bool option1 = false, option3 = false, option4 = false, option5 = true;
    QString target;
    QStringList entries;
    QList<double> values;
    QStringList texts;
    QList<bool> busyChanges;
    std::function<void()> onYield;

    bool toTheRight() override { return option1; }
    bool belowEachOther() override { return option3; }
    bool intoTargetFile() override { return option4; }
    bool oneSheet() override { return option5; }
    QString targetText() override { return target; }
    int entryCount() override { return int(entries.size()); }
    QString entryText(int index) override {
        // Entries are numbered from 1. An index outside 1 to count throws, so a read after the
        // list shrinks fails as a read.
        if (index < 1 || index > entries.size())
            throw std::out_of_range("no such entry");
        return entries.at(index - 1);
    }
    void setBusy(bool busy) override { busyChanges << busy; }
    void setProgressValue(double percent) override { values << percent; }
    void setProgressText(const QString& text) override { texts << text; }
    void yield() override {
        if (onYield)
            onYield();
    }
};

} // namespace tamblor::testing
