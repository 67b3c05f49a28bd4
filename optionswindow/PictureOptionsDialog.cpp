#include "optionswindow/PictureOptionsDialog.h"

#include "optionswindow/ApplicationPage.h"
#include "optionswindow/LayoutPage.h"
#include "optionswindow/MatchPage.h"
#include "optionswindow/ShrinkPage.h"
#include "optionswindow/SizePage.h"
#include "optionswindow/UprightPage.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tamblor::optionswindow {

QList<OptionsPageKind> allOptionsPages() {
    return {OptionsPageKind::Size,   OptionsPageKind::Upright, OptionsPageKind::Shrink,
            OptionsPageKind::Layout, OptionsPageKind::Match,   OptionsPageKind::Application};
}

PictureOptionsDialog::PictureOptionsDialog(OptionsWindowServices services,
                                           const QList<OptionsPageKind>& pages, QWidget* parent)
    : QDialog(parent), m_editor(services.settings, services.boxes, services.locale),
      m_application(services.settings, services.boxes, services.calcInstalled),
      m_tabs(new QTabWidget), m_buttons(new QDialogButtonBox(QDialogButtonBox::Close)) {
    setWindowTitle(QStringLiteral("Picture Options"));
    // Every page's caption stays in sight: the window is at least as wide as the tab bar.
    m_tabs->setUsesScrollButtons(false);
    for (OptionsPageKind kind : pages)
        addPage(makePage(kind));
    // Close is the default button: Enter and Escape both close, every change being stored.
    QPushButton* close = m_buttons->button(QDialogButtonBox::Close);
    close->setText(QStringLiteral("&Close"));
    close->setDefault(true);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A control reached by its mnemonic on a page that scrolls is scrolled into sight, as one
    // reached with Tab is.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (auto* scroll = now ? qobject_cast<QScrollArea*>(m_tabs->currentWidget()) : nullptr;
            scroll && scroll->widget()->isAncestorOf(now))
            scroll->ensureWidgetVisible(now);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_buttons);
    fitScreen();
}

PictureOptionsDialog::~PictureOptionsDialog() = default;

OptionsPage* PictureOptionsDialog::makePage(OptionsPageKind kind) {
    switch (kind) {
    case OptionsPageKind::Size:
        return new SizePage(m_editor);
    case OptionsPageKind::Upright:
        return new UprightPage(m_editor);
    case OptionsPageKind::Shrink:
        return new ShrinkPage(m_editor);
    case OptionsPageKind::Layout:
        return new LayoutPage(m_editor);
    case OptionsPageKind::Match:
        return new MatchPage(m_editor);
    case OptionsPageKind::Application:
        return new ApplicationPage(m_application);
    }
    return nullptr; // unreachable: every kind has a page
}

void PictureOptionsDialog::addPage(OptionsPage* page) {
    // A page taller than the screen at a large scale scrolls instead of being cut off.
    auto* scroll = new QScrollArea;
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_tabs->addTab(scroll, page->title());
    m_pages.append(page);
    connect(page, &OptionsPage::optionsChanged, this, [this, page] {
        for (OptionsPage* other : m_pages) {
            if (other != page)
                other->showOptions();
        }
    });
}

// Large enough to show the tallest page without scrolling, when the screen has room for it.
void PictureOptionsDialog::fitScreen() {
    if (m_pages.isEmpty())
        return;
    QSize page(0, 0);
    for (OptionsPage* p : m_pages)
        page = page.expandedTo(p->sizeHint());
    // The scroll area's own hint is capped; what it lacks of the largest page is added.
    QSize wanted =
        sizeHint() + (page - m_tabs->currentWidget()->sizeHint()).expandedTo(QSize(0, 0));
    if (const QScreen* s = screen())
        wanted = wanted.boundedTo(s->availableGeometry().size() * 9 / 10);
    resize(wanted);
}

} // namespace tamblor::optionswindow
