// The GUI's smaller parts: file-dialog filters, the background texture and its tiling,
// the programming dialog's look and progress bar, twips and fonts, command-line options.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include "app/app_options.h"
#include "image/messages.h"
#include "ui/background_texture.h"
#include "ui/clamped_progress_bar.h"
#include "ui/design_font.h"
#include "ui/file_filter.h"
#include "ui/form2.h"
#include "ui/tab_background.h"
#include "ui/twips.h"

using namespace pagerprog;
using namespace pagerprog::ui;

// Qt Test runs each private slot as a test; a slot ending in _data supplies rows to the slot of
// the same name without that suffix, which reads them with QFETCH.
class UiPartsTest : public QObject {
    Q_OBJECT

  private slots:
    // Rows turn "description|pattern" pairs into Qt's "description (patterns)" form, with pairs
    // joined by ";;" and the ";" between patterns becoming a space. A filter that is empty, has no
    // "|", or has an empty pattern falls back to "All files (*)".
    void file_filter_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the table filter")
            << QString::fromLatin1(msg::kTableFilter.data(), msg::kTableFilter.size())
            << "Table files (*.tbl)";
        QTest::newRow("description without pattern") << "Tables|*.tbl"
                                                     << "Tables (*.tbl)";
        QTest::newRow("two pairs") << "Tables|*.tbl|All files|*.*"
                                   << "Tables (*.tbl);;All files (*.*)";
        QTest::newRow("several patterns") << "Images|*.png;*.jpg"
                                          << "Images (*.png *.jpg)";
        QTest::newRow("empty") << ""
                               << "All files (*)";
        QTest::newRow("no pattern") << "Tables"
                                    << "All files (*)";
        QTest::newRow("empty pattern") << "Tables|"
                                       << "All files (*)";
    }
    void file_filter() {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        // The QByteArray is kept in a named local so that the string_view passed in still points
        // to live bytes during the call.
        const QByteArray utf8 = filter.toUtf8();
        QCOMPARE(qt_file_filter(std::string_view(utf8.constData(), utf8.size())), expected);
    }

    // Masking with 0xFFFFFF drops alpha, so only the RGB value is compared. Set equality checks
    // that all four greys appear and that no other colour does.
    void texture_is_100_pixels_of_the_four_greys() {
        const QImage tile = background_texture();
        QCOMPARE(tile.size(), QSize(100, 100));
        QSet<QRgb> seen;
        for (int y = 0; y < tile.height(); ++y) {
            for (int x = 0; x < tile.width(); ++x) {
                seen.insert(tile.pixel(x, y) & 0xFFFFFF);
            }
        }
        const QSet<QRgb> greys{0xC5C5C5, 0xD5D5D5, 0xCDCDCD, 0xDEDEDE};
        QCOMPARE(seen, greys);
    }

    // With a 251 by 133 area, (100, 0) is where the second tile starts and (250, 132) falls in the
    // partial tiles at tile (50, 32). Every sampled point must match the tile at (x % 100, y %
    // 100).
    void background_is_tiled_from_the_top_left_over_the_whole_area() {
        TabBackground back;
        back.resize(251, 133);  // partial tiles on the right and at the bottom
        const QImage shot = back.grab().toImage();
        const QImage tile = background_texture();
        for (const QPoint p :
             {QPoint(0, 0), QPoint(99, 99), QPoint(100, 0), QPoint(250, 132), QPoint(137, 45)}) {
            QCOMPARE(shot.pixel(p) & 0xFFFFFF, tile.pixel(p.x() % 100, p.y() % 100) & 0xFFFFFF);
        }
    }

    // 9510 / 15 = 634 and 6690 / 15 = 446 exactly, while -12 / 15 = -0.8 must give -1, so values
    // round to the nearest pixel rather than toward zero.
    void twips_become_pixels_at_15_a_pixel() {
        QCOMPARE(twips_to_px(9510), 634);
        QCOMPARE(twips_to_px(6690), 446);
        QCOMPARE(twips_to_px(-12), -1);
        // Neighbours share an edge whatever the rounding.
        const QRect left = twips_rect(100, 0, 1007, 300);
        const QRect right = twips_rect(1107, 0, 500, 300);
        QCOMPARE(left.right() + 1, right.left());
        // With x scaled by 0.5 and y by 2.0, the left edge is 288 / 15 × 0.5 = 9.6, which rounds
        // to 10, and the right edge is 2136 / 15 × 0.5 = 71.2, which rounds to 71, giving width
        // 61. Height is 43.2, rounded to 43, minus 10, giving 33. So the size comes from rounding
        // both edges, as the shared-edge check needs.
        QCOMPARE(twips_rect(288, 72, 1848, 252, 0.5, 2.0), QRect(10, 10, 61, 33));
    }

    // Points become pixels at 96/72: 9 pt gives 12 px, halved to 6 by the scale argument, and 18
    // pt gives 24 px. 0.1 pt would be 0.13 px and is raised to 1.
    void design_points_are_96_dpi_pixels() {
        QCOMPARE(design_font("Arial", 9).pixelSize(), 12);
        QCOMPARE(design_font("Arial", 9, false, 0.5).pixelSize(), 6);
        QCOMPARE(design_font("Courier New", 18, true).pixelSize(), 24);
        QVERIFY(design_font("Courier New", 18, true).bold());
        QCOMPARE(design_font("Arial", 0.1).pixelSize(), 1);  // never vanishes
    }

    // set_position returns the value the bar actually took. Positions beyond either end of the
    // range are clamped to that end rather than dropped.
    void progress_bar_clamps_positions() {
        ClampedProgressBar bar;
        bar.setRange(0, Form2::kProgressMaximum);
        QCOMPARE(bar.set_position(40), 40);
        QCOMPARE(bar.value(), 40);
        QCOMPARE(bar.set_position(77), 76);  // a plain bar would keep showing 40
        QCOMPARE(bar.value(), 76);
        QCOMPARE(bar.set_position(-3), 0);
        QCOMPARE(bar.value(), 0);
    }

    // The filter is installed only after the window is exposed and pending events are handled, so
    // the paints caused by show() are not counted.
    void progress_bar_paints_only_when_events_run() {
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                paints += event->type() == QEvent::Paint ? 1 : 0;
                return false;
            }
        } counter;
        ClampedProgressBar bar;
        bar.setRange(0, Form2::kProgressMaximum);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCoreApplication::processEvents();
        bar.installEventFilter(&counter);
        bar.set_position(30);  // a transfer moving the bar between two register accesses
        QCOMPARE(counter.paints, 0);
        QCOMPARE(bar.value(), 30);
        // QTRY_VERIFY keeps running the event loop until a paint arrives or its timeout ends.
        // updatesEnabled staying true shows the deferral does not come from switching updates off.
        QTRY_VERIFY(counter.paints > 0);  // painted once events run
        QVERIFY(bar.updatesEnabled());
    }

    void form2_has_the_design_look() {
        Form2 dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Pager Program"));
        QCOMPARE(dialog.size(), QSize(347, 265));
        QCOMPARE(dialog.PB1()->maximum(), 76);
        QCOMPARE(dialog.PB1()->geometry(), QRect(39, 113, 272, 21));
        QCOMPARE(dialog.cmdWrite()->text(), QStringLiteral("Write"));
        QCOMPARE(dialog.cmdExit()->text(), QStringLiteral("Exit"));
        QCOMPARE(dialog.lblAuto1()->text(), QStringLiteral(" 1st capcode : "));
        QCOMPARE(dialog.lblAuto2()->text(), QStringLiteral(" 2nd capcode : "));
        QCOMPARE(dialog.Label1()->font().pixelSize(), 24);
        QVERIFY(dialog.Label1()->font().bold());
        QCOMPARE(dialog.lblAuto1()->palette().color(QPalette::WindowText), QColor(0, 255, 255));
        QCOMPARE(dialog.PB1()->palette().color(QPalette::Highlight), QColor(128, 0, 128));
        // Design state: everything but the activity text hidden.
        for (QWidget* w :
             {static_cast<QWidget*>(dialog.lblAuto1()), static_cast<QWidget*>(dialog.lblAuto2()),
              static_cast<QWidget*>(dialog.PB1()), static_cast<QWidget*>(dialog.cmdWrite()),
              static_cast<QWidget*>(dialog.cmdExit())}) {
            QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
        }
        QVERIFY(dialog.Label1()->text().isEmpty());

        // The bar, its value and the label are moved out of the design state first, so that
        // reset_to_design has something to undo.
        dialog.PB1()->show();
        dialog.PB1()->set_position(50);
        dialog.Label1()->setText("Writing Now.......");
        dialog.reset_to_design();
        QVERIFY(dialog.PB1()->isHidden());
        QCOMPARE(dialog.PB1()->value(), 0);
        QVERIFY(dialog.Label1()->text().isEmpty());
    }

    void form2_shows_what_the_link_reports() {
        Form2 dialog;
        // Every call goes through the Form2 reference, the interface the link reports through,
        // rather than through the dialog's widgets.
        Form2& view = dialog;
        view.set_pb1_visible(true);
        view.set_pb1_maximum(kPB1DesignMaximum);
        view.set_pb1_position(77);  // a write ends one past the maximum
        QCOMPARE(dialog.PB1()->value(), 76);
        view.set_label1_text(msg::kWritingNow);
        QCOMPARE(dialog.Label1()->text(), QStringLiteral("Writing Now......."));
        QVERIFY(!dialog.PB1()->isHidden());
        // kBarSystemHighlight maps to the application palette's highlight, while kBarPurple maps
        // to 128, 0, 128.
        view.set_pb1_colour(kBarSystemHighlight);
        QCOMPARE(dialog.PB1()->palette().color(QPalette::Highlight),
                 QApplication::palette().color(QPalette::Highlight));
        view.set_pb1_colour(kBarPurple);
        QCOMPARE(dialog.PB1()->palette().color(QPalette::Highlight), QColor(128, 0, 128));
        view.set_pb1_visible(false);
        QVERIFY(dialog.PB1()->isHidden());
    }

    // Each row gives argv with the program name first. Values are accepted both after "=" and as
    // the next argument. An unknown option, a missing or empty value, or a second positional
    // argument makes the parse fail.
    void options_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("simulate");
        QTest::addColumn<QString>("port_io");
        QTest::addColumn<QString>("trace");
        QTest::newRow("none") << QStringList{"pagerprog"} << true << false << ""
                              << "";
        QTest::newRow("all") << QStringList{"pagerprog", "--simulate", "--port-io=direct",
                                            "--trace", "/tmp/t.log"}
                             << true << true << "direct"
                             << "/tmp/t.log";
        QTest::newRow("port-io with device")
            << QStringList{"pagerprog", "--port-io", "ppdev:/dev/parport1"} << true << false
            << "ppdev:/dev/parport1"
            << "";
        QTest::newRow("unknown option")
            << QStringList{"pagerprog", "--frobnicate"} << false << false << ""
            << "";
        QTest::newRow("trace without file")
            << QStringList{"pagerprog", "--trace"} << false << false << ""
            << "";
        QTest::newRow("empty port-io")
            << QStringList{"pagerprog", "--port-io="} << false << false << ""
            << "";
        QTest::newRow("stray argument after the file")
            << QStringList{"pagerprog", "file.tbl", "other.tbl"} << false << false << ""
            << "";
    }
    void options() {
        QFETCH(QStringList, args);
        QFETCH(bool, ok);
        QFETCH(bool, simulate);
        QFETCH(QString, port_io);
        QFETCH(QString, trace);
        const app::ParsedOptions parsed = app::parse_app_options(args, LinkKind::Lpt);
        QCOMPARE(parsed.ok, ok);
        QVERIFY(!parsed.exit_now);
        // A failed parse only has to carry a non-empty message. No row asks for help, so exit_now
        // stays false in every row.
        if (!ok) {
            QVERIFY(!parsed.message.isEmpty());
            return;
        }
        QCOMPARE(parsed.options.simulate, simulate);
        QCOMPARE(parsed.options.port_io, port_io);
        QCOMPARE(parsed.options.trace_file, trace);
    }

    void parport_option_names_the_device() {
        const app::ParsedOptions parsed =
            app::parse_app_options({"pagerprog", "--parport", "/dev/parport2"}, LinkKind::Lpt);
        QVERIFY(parsed.ok);
        QCOMPARE(parsed.options.parport, QStringLiteral("/dev/parport2"));
        // --parport fails with an empty value after "=" and with no value at all. The LPT help
        // names its argument and mentions PCIe.
        QVERIFY(!app::parse_app_options({"pagerprog", "--parport="}, LinkKind::Lpt).ok);
        QVERIFY(!app::parse_app_options({"pagerprog", "--parport"}, LinkKind::Lpt).ok);
        const app::ParsedOptions help =
            app::parse_app_options({"pagerprog", "--help"}, LinkKind::Lpt);
        QVERIFY(help.message.contains(QLatin1String("--parport <DEVICE>")));
        QVERIFY(help.message.contains(QLatin1String("PCIe")));
    }

    // Asking for help succeeds and sets exit_now, and the USB program's help names its link kind.
    void help_lists_the_options() {
        const app::ParsedOptions parsed =
            app::parse_app_options({"pagerprog-usb", "--help"}, LinkKind::Usb);
        QVERIFY(parsed.ok);
        QVERIFY(parsed.exit_now);
        for (const char* option : {"--simulate", "--port-io", "--trace", "USB"}) {
            QVERIFY2(parsed.message.contains(QLatin1String(option)), option);
        }
        // Help is given even beside a mistake.
        const app::ParsedOptions beside =
            app::parse_app_options({"pagerprog", "--bogus", "--help"}, LinkKind::Lpt);
        QVERIFY(beside.exit_now);
        QVERIFY(beside.message.contains(QLatin1String("--simulate")));
    }
};

QTEST_MAIN(UiPartsTest)
#include "ui_parts_test.moc"
