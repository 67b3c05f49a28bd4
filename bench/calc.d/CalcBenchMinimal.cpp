// The same run as bench_calc_engine, made with bare UNO calls and nothing of the spreadsheet
// interface: the least a client has to call for the same result (natural size, anchored at the
// cursor cell, selected, placed below the picture before, workbook marked modified).
#include "bench/calc.d/BenchPictures.h"
#include "engine/calc/CalcInstalled.h"
#include "engine/calc/SofficeProcess.h"
#include "engine/calc/UnoSupport.h"

#include <QCoreApplication>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/graphic/GraphicProvider.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace tamblor::engine::calc;

namespace {

// Connects over a named pipe to the soffice process started in main and returns its component
// context.
uno::Reference<uno::XComponentContext> connect(const QString& pipe) {
    // The last argument 0 keeps a URE_BOOTSTRAP already set in the environment; otherwise the
    // local UNO runtime boots from fundamentalrc in the configured program folder.
    setenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:" TAMBLOR_LO_PROGRAM_DIR "/fundamentalrc", 0);
    auto local = cppu::defaultBootstrap_InitialComponentContext();
    auto resolver = ::com::sun::star::bridge::UnoUrlResolver::create(local);
    const auto url = toUno("uno:pipe,name=" + pipe + ";urp;StarOffice.ComponentContext");
    // Resolving is retried every 50 ms, up to 1200 times (about a minute), while the freshly
    // started soffice may not yet answer on its pipe.
    for (int attempt = 0; attempt < 1200; ++attempt) {
        try {
            return uno::Reference<uno::XComponentContext>(resolver->resolve(url),
                                                          uno::UNO_QUERY_THROW);
        } catch (const uno::Exception&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    throw std::runtime_error("soffice did not answer");
}

// startupStart is the milliseconds already spent starting soffice and connecting; the time to load
// the hidden document is added to it.
void run(const uno::Reference<uno::XComponentContext>& context, const QStringList& pictures,
         double startupStart) {
    auto start = std::chrono::steady_clock::now();
    auto desktop = frame::Desktop::create(context);
    beans::PropertyValue hidden[] = {property("Hidden", uno::Any(true))};
    // A new, hidden spreadsheet document in a new frame.
    uno::Reference<frame::XModel> model(
        desktop->loadComponentFromURL("private:factory/scalc", "_blank", 0,
                                      uno::Sequence<beans::PropertyValue>(hidden, 1)),
        uno::UNO_QUERY_THROW);
    const double startup = startupStart + calcbench::millisecondsSince(start);

    start = std::chrono::steady_clock::now();
    // Every interface the loop uses is queried once before it but after the timer restarts, so
    // this set-up counts toward the per-picture time.
    uno::Reference<lang::XMultiServiceFactory> factory(model, uno::UNO_QUERY_THROW);
    uno::Reference<util::XModifiable> modifiable(model, uno::UNO_QUERY_THROW);
    auto controller = model->getCurrentController();
    uno::Reference<sheet::XSpreadsheetView> view(controller, uno::UNO_QUERY_THROW);
    uno::Reference<view::XSelectionSupplier> selector(controller, uno::UNO_QUERY_THROW);
    auto sheet = view->getActiveSheet();
    uno::Reference<sheet::XCellRangeAddressable> cursor(selector->getSelection(),
                                                        uno::UNO_QUERY_THROW);
    // The cursor cell is read once, so every picture is anchored at the same cell.
    const auto cursorCell = cursor->getRangeAddress();
    uno::Reference<drawing::XDrawPageSupplier> supplier(sheet, uno::UNO_QUERY_THROW);
    uno::Reference<drawing::XShapes> shapes(supplier->getDrawPage(), uno::UNO_QUERY_THROW);
    uno::Reference<container::XIndexAccess> page(shapes, uno::UNO_QUERY_THROW);
    auto graphics = graphic::GraphicProvider::create(context);

    for (const QString& path : pictures) {
        beans::PropertyValue url[] = {property("URL", uno::Any(fileUrl(path)))};
        auto graphic = graphics->queryGraphic(uno::Sequence<beans::PropertyValue>(url, 1));
        uno::Reference<beans::XPropertySet> graphicProperties(graphic, uno::UNO_QUERY_THROW);
        awt::Size size;
        graphicProperties->getPropertyValue("Size100thMM") >>= size;
        // A graphic with no physical size is sized from its pixels at 96 DPI. For example, 640
        // pixels give 640 * 2540 / 96 = 16933 hundredths of a millimetre after integer division.
        if (size.Width <= 0 || size.Height <= 0) {
            graphicProperties->getPropertyValue("SizePixel") >>= size;
            size = awt::Size(size.Width * 2540 / 96, size.Height * 2540 / 96);
        }
        uno::Reference<drawing::XShape> shape(
            factory->createInstance("com.sun.star.drawing.GraphicObjectShape"),
            uno::UNO_QUERY_THROW);
        uno::Reference<beans::XPropertySet> shapeProperties(shape, uno::UNO_QUERY_THROW);
        shapeProperties->setPropertyValue("Graphic", uno::Any(graphic));
        shape->setSize(size);
        // The shape is added to the draw page before it is anchored and set at the cell's corner.
        shapes->add(shape);
        auto cell = sheet->getCellByPosition(cursorCell.StartColumn, cursorCell.StartRow);
        awt::Point corner;
        uno::Reference<beans::XPropertySet>(cell, uno::UNO_QUERY_THROW)
            ->getPropertyValue("Position") >>= corner;
        shapeProperties->setPropertyValue("Anchor", uno::Any(cell));
        shape->setPosition(corner);
        // The workbook is marked modified after the insertion and again after the move below.
        modifiable->setModified(true);
        selector->select(uno::Any(shape));

        const sal_Int32 count = page->getCount();
        if (count == 1) {
            shape->setPosition(awt::Point(corner.X, 0));
        } else {
            // On the zero-based page, count - 2 is the shape before the last one. The new shape's
            // top becomes that shape's bottom and keeps the cell's X.
            uno::Reference<drawing::XShape> previous(page->getByIndex(count - 2),
                                                     uno::UNO_QUERY_THROW);
            const auto top = previous->getPosition().Y + previous->getSize().Height;
            shape->setPosition(awt::Point(corner.X, top));
        }
        modifiable->setModified(true);
    }
    const double perPicture = calcbench::millisecondsSince(start) / pictures.size();
    std::printf("startup_ms %.1f\nper_picture_ms %.3f\n", startup, perPicture);
    // The document is closed and the desktop asked to terminate before main stops the process.
    uno::Reference<util::XCloseable>(model, uno::UNO_QUERY_THROW)->close(true);
    desktop->terminate();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_calc_minimal STATE_DIR PICTURE_DIR\n");
        return 2;
    }
    const QString state = QString::fromLocal8Bit(argv[1]);
    // The pipe name carries the process id, so two benchmark runs never share a pipe. The last
    // field is true when DISPLAY is unset or empty.
    SofficeLaunch launch{sofficeProgram(), state + "/minimal",
                         "tamblor-bench-minimal-" +
                             QString::number(QCoreApplication::applicationPid()),
                         state + "/minimal.log", qEnvironmentVariableIsEmpty("DISPLAY")};
    SofficeProcess soffice(launch);
    try {
        // Timing starts before soffice is launched, so the start-up time covers launching,
        // connecting and loading the document.
        const auto start = std::chrono::steady_clock::now();
        soffice.start();
        auto context = connect(launch.pipeName);
        run(context, calcbench::picturesIn(QString::fromLocal8Bit(argv[2])),
            calcbench::millisecondsSince(start));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        soffice.stop(std::chrono::seconds(0));
        return 1;
    } catch (const uno::Exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(toQt(e.Message)));
        soffice.stop(std::chrono::seconds(0));
        return 1;
    }
    // Here the run has already asked the desktop to terminate, and stop is given ten seconds
    // instead of the zero used after a failure.
    soffice.stop(std::chrono::seconds(10));
    return 0;
}
