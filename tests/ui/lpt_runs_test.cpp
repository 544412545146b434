// The parallel-port program through its real widgets on the simulated board: start-up
// detection, Read, Write with its verify, Verify, the refusal in "Modify Mode", the
// auto-increase run across the capcode limit and a rejected frequency entry.
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "codecs/capcode.h"
#include "image/messages.h"
#include "image/startup_tables.h"
#include "link/lpt_link.h"
#include "link/simulated_lpt_board.h"
#include "programmer_rig.h"
#include "ui/clamped_progress_bar.h"
#include "ui/qt_messages.h"

using namespace pagerprog;
using namespace pagerprog::ui;
using namespace pagerprog::ui::test;

namespace {

// Wraps the capcode number between the head and tail texts; `which` = 1 gives kCapcodeLimitHead +
// "1" + kCapcodeLimitTail.
std::string capcode_limit_message(int which) {
    return std::string(msg::kCapcodeLimitHead) + std::to_string(which) +
           std::string(msg::kCapcodeLimitTail);
}

// What the Qt dialog showed while a transfer let events run.
struct DialogSighting {
    QString label1;
    // Whether the progress bar was shown at that moment; labels(true) keeps only these sightings.
    bool bar_shown = false;
    bool write_enabled = false;
    bool exit_enabled = false;
};

// Counts the paint events every widget of the application receives.
class PaintCounter final : public QObject {
  public:
    // The filter is installed on the application, so it sees events for every widget. It is
    // removed in the destructor, and copying is deleted so that exactly one object ever owns that
    // registration.
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    // QHash::value gives 0 for a widget that was never painted.
    int paints(const QObject* widget) const { return counts_.value(widget); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++counts_[watched];
        }
        // Returning false lets each paint event go on to its widget; the filter only counts.
        return false;
    }

  private:
    QHash<const QObject*, int> counts_;
};

// The programming dialog as it stood while a message was up.
struct DialogUnderMessage {
    bool shown = false;
    bool exposed = false;
    // Each entry is the object name of the dialog or of a visible control that had no paint event
    // yet.
    QStringList unpainted;  // the dialog or its shown controls not drawn yet
    QString label1;
    QImage on_screen;  // what the window system has of the dialog
    QImage drawn;      // the dialog drawn afresh as it is
};

}  // namespace

class LptRunsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<ProgrammerRig> rig;
    std::vector<DialogSighting> sightings;

    // Dereferences without a check; init() builds an LPT rig, whose stack has a board.
    SimulatedLptBoard& board() { return *rig->stack->lpt_board(); }

    // Records the dialog each time a transfer lets window events run.
    void watch_dialog() {
        // The pump calls `during` while a transfer lets events run. A sighting is taken only while
        // a programming dialog is current and visible.
        rig->pump.during = [this] {
            if (ui::Form2* view = rig->host().current(); view != nullptr && view->isVisible()) {
                sightings.push_back({view->Label1()->text(), !view->PB1()->isHidden(),
                                     view->cmdWrite()->isEnabled(), view->cmdExit()->isEnabled()});
            }
        };
    }

    // The activity texts the dialog showed, in order, each once; `with_bar` keeps only
    // those shown with the progress bar.
    QStringList labels(bool with_bar = false) const {
        QStringList seen;
        for (const DialogSighting& s : sightings) {
            if (with_bar && !s.bar_shown) {
                continue;
            }
            // Only adjacent repeats are dropped: sightings "A","A","B","A" give "A","B","A".
            if (seen.isEmpty() || seen.back() != s.label1) {
                seen.push_back(s.label1);
            }
        }
        return seen;
    }

    void to_write_mode() {
        // The window starts in Modify Mode; the WriteOpt radio button leaves it.
        QTest::mouseClick(rig->get<QRadioButton>("WriteOpt"), Qt::LeftButton);
        QVERIFY(!rig->model().modify_mode());
    }

  private slots:
    void init() {
        sightings.clear();
        // Each test gets a fresh rig, so board state, messages and mode never carry over between
        // tests.
        rig = std::make_unique<ProgrammerRig>(LinkKind::Lpt);
        QVERIFY(rig->stack != nullptr);
        // Waits for activation so that mouse clicks and paint events reach the window.
        QVERIFY(QTest::qWaitForWindowActive(&rig->window()));
    }
    void cleanup() { rig.reset(); }

    void startup_finds_the_simulated_board() {
        QVERIFY(rig->runs().programmer_found());
        // The simulated board is expected at port base 888.
        QCOMPARE(rig->stack->lpt()->LptBase(), std::uint16_t{888});
        QVERIFY(rig->stack->lpt()->LoopsPerMs() > 0);  // calibrated before the detection
        QVERIFY(rig->messages.shown.empty());
        // The title says the board is simulated; the caption itself is the design's.
        QCOMPARE(rig->window().windowTitle(),
                 QStringLiteral("Kestrawnix Veltrano_NB V5.03 (simulated board)"));
        QCOMPARE(rig->model().caption(), std::string("Kestrawnix Veltrano_NB V5.03"));
        // No polling and no status line on the parallel port.
        QVERIFY(!rig->window().Timer1()->isActive());
        QVERIFY(rig->get<QLabel>("lblMsg")->isHidden());
        QVERIFY(pager_menu(rig->window())->menuAction()->isEnabled());
        // The virtual pager starts out with what the freshly started window holds.
        QVERIFY(board().pager() == rig->model().image());
    }

    void the_simulated_board_note_follows_the_file_in_the_caption() {
        const QString file = rig->dir.filePath("batch.tbl");
        // The queued answer is what the next file dialog returns, here for Save As.
        rig->dialogs.answers.push_back(file.toStdString());
        rig->pick("mnuSA");
        const QString caption = QString::fromStdString(rig->model().caption());
        QCOMPARE(caption, "Kestrawnix Veltrano_NB V5.03 - [" + file + "]");
        QCOMPARE(rig->window().windowTitle(), caption + " (simulated board)");
    }

    void read_replaces_the_image_and_refreshes_the_window() {
        PagerImage pager = startup_image();
        // The board holds a pager different from the window's, so a successful Read visibly
        // replaces the image and the capcode box.
        QVERIFY(store_capcode(pager, 0, 1000000));
        pager[0x30] = 4;  // leading frequency digit of the 400-499MHz range
        board().set_pager(pager);
        watch_dialog();

        rig->pick("mnuRead");

        QCOMPARE(rig->texts(), std::vector<std::string>{std::string(msg::kReadSuccess)});
        QCOMPARE(rig->messages.shown[0].icon, MessageIcon::Information);
        QVERIFY(rig->model().image() == pager);
        QCOMPARE(rig->get<QLineEdit>("txtAddr(0)")->text(), QStringLiteral("1000000"));
        QCOMPARE(rig->get<QComboBox>("cboDefault")->currentText(), QStringLiteral("400-499MHz"));
        // The dialog showed the read and is gone again.
        QCOMPARE(labels(true), QStringList{"Reading Now......."});
        QVERIFY(rig->host().current() == nullptr);
        QCOMPARE(rig->runs().runs(), 1);
    }

    void a_failed_read_leaves_the_window_as_it_was() {
        SimulatedLptFaults faults;
        // A bad checksum makes Read fail, so the window's image and boxes must stay as they were.
        faults.wrong_read_checksum = true;
        board().set_faults(faults);
        const PagerImage before = rig->model().image();

        rig->pick("mnuRead");

        QCOMPARE(rig->texts(), std::vector<std::string>{std::string(msg::kReadChecksumError)});
        QVERIFY(rig->model().image() == before);
        // "1234567" is the box's start-up value, which the failed read must not change.
        QCOMPARE(rig->get<QLineEdit>("txtAddr(0)")->text(), QStringLiteral("1234567"));
        QVERIFY(rig->host().current() == nullptr);
    }

    void write_in_write_mode_writes_and_verifies() {
        rig->type_into("txtAddr(1)", "4321");
        to_write_mode();
        watch_dialog();
        // Taken before the write, so the count proves exactly one store happened.
        const int stores = board().stores();

        rig->pick("mnuWrite");

        QCOMPARE(rig->texts(), std::vector<std::string>{std::string(msg::kWriteSuccess)});
        QCOMPARE(rig->messages.shown[0].icon, MessageIcon::Information);
        QCOMPARE(board().stores(), stores + 1);
        QVERIFY(board().pager() == rig->model().image());
        QCOMPARE(capcode_value(board().pager(), 1), 4321u);
        // The detection, then writing and the verify's read, each shown in the dialog.
        QCOMPARE(labels(), (QStringList{"", "Writing Now.......", "Verifying Now....."}));
        QCOMPARE(labels(true), (QStringList{"Writing Now.......", "Verifying Now....."}));
        QVERIFY(rig->host().current() == nullptr);
    }

    void verify_reports_success_and_the_first_difference() {
        // The window's image is the start-up image re-encoded for the start-up range.
        board().set_pager(rig->model().image());
        rig->pick("mnuVerify");
        QCOMPARE(rig->texts(), std::vector<std::string>{std::string(msg::kVerifySuccess)});

        PagerImage pager = board().pager();
        // Flipping one bit of byte 9 makes Verify fail, and first_mismatch must point at index 9.
        pager[9] ^= 0x01;
        board().set_pager(pager);
        rig->messages.shown.clear();
        rig->pick("mnuVerify");
        QCOMPARE(rig->texts(), std::vector<std::string>{std::string(msg::kVerifyError)});
        QCOMPARE(rig->messages.shown[0].icon, MessageIcon::Warning);
        QCOMPARE(rig->stack->lpt()->first_mismatch(), std::optional<int>(9));
    }

    void write_in_modify_mode_is_refused() {
        QVERIFY(rig->model().modify_mode());
        // In Modify Mode the refusal happens before any board command; the count must not grow.
        const auto commands = board().commands().size();

        rig->pick("mnuWrite");

        QCOMPARE(rig->texts(), std::vector<std::string>{std::string(msg::kModifyModeCannotWrite)});
        QCOMPARE(rig->messages.shown[0].icon, MessageIcon::Warning);
        QCOMPARE(board().commands().size(), commands);
        QVERIFY(rig->host().current() == nullptr);
    }

    void the_dialog_is_drawn_before_any_message_data() {
        // Each row gives the menu item, whether to leave Modify Mode first, the one message
        // expected, and the dialog's Label1 text under it. The refusal row expects the dialog up
        // with an empty label.
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("write_mode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("label1");
        QTest::newRow("Modify Mode refusal")
            << QStringLiteral("mnuWrite") << false
            << QString::fromLatin1(msg::kModifyModeCannotWrite) << QString();
        QTest::newRow("write") << QStringLiteral("mnuWrite") << true
                               << QString::fromLatin1(msg::kWriteSuccess)
                               << QStringLiteral("Verifying Now.....");
        QTest::newRow("read") << QStringLiteral("mnuRead") << false
                              << QString::fromLatin1(msg::kReadSuccess)
                              << QStringLiteral("Reading Now.......");
        // The virtual pager differs from the window in one byte (set up in the test).
        QTest::newRow("verify error")
            << QStringLiteral("mnuVerify") << false << QString::fromLatin1(msg::kVerifyError)
            << QStringLiteral("Verifying Now.....");
    }

    void the_dialog_is_drawn_before_any_message() {
        QFETCH(QString, item);
        QFETCH(bool, write_mode);
        QFETCH(QString, message);
        QFETCH(QString, label1);
        if (write_mode) {
            to_write_mode();
        }
        if (item == QStringLiteral("mnuVerify")) {
            PagerImage pager = rig->model().image();
            pager[9] ^= 0x01;
            board().set_pager(pager);
        }
        // Created before the run so that every paint of the dialog and its controls is counted.
        const PaintCounter counter;
        std::vector<DialogUnderMessage> seen;
        // Message boxes as the program shows them: over the dialog while it is up.
        QtMessages boxes(QStringLiteral("Kestrawnix Veltrano_NB V5.03"), &rig->window());
        rig->host().set_messages(&boxes);
        rig->messages.forward_to = &boxes;
        // Called in place of running the box; it records the dialog's state and answers Ok.
        boxes.set_box_runner([&](QMessageBox&) {
            DialogUnderMessage d;
            ui::Form2* view = rig->host().current();
            if (view == nullptr) {
                seen.push_back(d);
                return int(QMessageBox::Ok);
            }
            d.shown = view->isVisible();
            // Exposed means the window system has the dialog visible, not just marked shown.
            d.exposed = view->windowHandle() != nullptr && view->windowHandle()->isExposed();
            if (counter.paints(view) == 0) {
                d.unpainted << view->objectName();
            }
            for (const char* name :
                 {"lblAuto1", "lblAuto2", "Label1", "PB1", "cmdWrite", "cmdExit"}) {
                QWidget* control = view->control(name);
                if (control->isVisible() && counter.paints(control) == 0) {
                    d.unpainted << control->objectName();
                }
            }
            d.label1 = view->Label1()->text();
            // grabWindow gives what the window system holds for the dialog, while grab() renders
            // it afresh. Equal images mean nothing stale is on screen.
            d.on_screen = view->screen()->grabWindow(view->winId()).toImage();
            d.drawn = view->grab().toImage();
            seen.push_back(d);
            return int(QMessageBox::Ok);
        });

        rig->pick(item.toLatin1().constData());

        // Detaches `boxes` before it goes out of scope at the end of this function.
        rig->messages.forward_to = nullptr;
        rig->host().set_messages(nullptr);
        QCOMPARE(rig->texts(), std::vector<std::string>{message.toStdString()});
        QCOMPARE(seen.size(), std::size_t{1});
        const DialogUnderMessage& d = seen.front();
        QVERIFY(d.shown);
        QVERIFY(d.exposed);
        QCOMPARE(d.unpainted, QStringList());
        QCOMPARE(d.label1, label1);
        QVERIFY(!d.on_screen.isNull());
        // The screen shows the dialog as it is, with what the run last put on it.
        QCOMPARE(d.on_screen.convertToFormat(QImage::Format_RGB32),
                 d.drawn.convertToFormat(QImage::Format_RGB32));
    }

    void auto_increase_run_stops_at_the_capcode_limit() {
        // The box starts one below the value the test expects it to stop at.
        rig->type_into("txtAddr(0)", "2097150");
        QTest::mouseClick(rig->get<QCheckBox>("optAuto1"), Qt::LeftButton);
        QVERIFY(rig->model().state().AutoIncrease1);
        to_write_mode();
        watch_dialog();

        struct Step {
            QString label;  // what the 1st capcode label showed for the write
            QString box;    // the first capcode box afterwards
            std::uint32_t in_pager;
        };
        std::vector<Step> steps;
        bool waiting_look = false;
        // Runs while the dialog waits for a pager: it writes three pagers, then presses Exit.
        rig->host().set_on_activated([&](ui::Form2& view, pagerprog::ProgrammingDialog&) {
            // Waiting for the first pager: the 1st capcode's label and both buttons.
            waiting_look = !view.lblAuto1()->isHidden() && view.lblAuto2()->isHidden() &&
                           !view.cmdWrite()->isHidden() && view.cmdWrite()->isEnabled() &&
                           !view.cmdExit()->isHidden() && view.PB1()->isHidden();
            for (int pager = 0; pager < 3; ++pager) {
                QTest::mouseClick(view.cmdWrite(), Qt::LeftButton);
                steps.push_back({view.lblAuto1()->text(), rig->get<QLineEdit>("txtAddr(0)")->text(),
                                 capcode_value(board().pager(), 0)});
                QVERIFY(view.cmdWrite()->isEnabled());
            }
            QTest::mouseClick(view.cmdExit(), Qt::LeftButton);
        });

        rig->pick("mnuWrite");

        QVERIFY(waiting_look);
        QCOMPARE(steps.size(), std::size_t{3});
        // The first write stores 2097150 and steps the box to 2097151.
        QCOMPARE(steps[0].label, QStringLiteral(" 1st capcode : 2097150"));
        QCOMPARE(steps[0].in_pager, 2097150u);
        QCOMPARE(steps[0].box, QStringLiteral("2097151"));
        for (std::size_t i = 1; i < steps.size(); ++i) {
            // Later writes keep writing 2097151 and do not step further. Each of them adds a limit
            // message after its success, giving ok, ok, limit, ok, limit.
            QCOMPARE(steps[i].label, QStringLiteral(" 1st capcode : 2097151"));
            QCOMPARE(steps[i].in_pager, 2097151u);
            QCOMPARE(steps[i].box, QStringLiteral("2097151"));
        }
        const std::string ok(msg::kWriteSuccess);
        const std::string limit = capcode_limit_message(1);
        QCOMPARE(rig->texts(), (std::vector<std::string>{ok, ok, limit, ok, limit}));
        QCOMPARE(capcode_value(rig->model().image(), 0), 2097151u);
        // The buttons were disabled for as long as a write ran.
        QVERIFY(!sightings.empty());
        // Every sighting comes from inside a write, so both buttons must have been disabled at
        // each one.
        for (const DialogSighting& s : sightings) {
            QVERIFY(!s.write_enabled && !s.exit_enabled);
        }
        QVERIFY(rig->host().current() == nullptr);
        QCOMPARE(rig->runs().runs(), 1);
    }

    void close_box_ends_the_waiting_run_but_not_a_running_write() {
        QTest::mouseClick(rig->get<QCheckBox>("optAuto2"), Qt::LeftButton);
        to_write_mode();
        bool refused_while_writing = false;
        // While a write runs (Write disabled), the close box is tried. If the dialog is still
        // visible afterwards, the close was refused.
        rig->pump.during = [&] {
            ui::Form2* view = rig->host().current();
            if (view != nullptr && !view->cmdWrite()->isEnabled()) {
                view->close();  // the close box, in the middle of the write
                refused_while_writing = refused_while_writing || view->isVisible();
            }
        };
        rig->host().set_on_activated([&](ui::Form2& view, pagerprog::ProgrammingDialog& model) {
            QTest::mouseClick(view.cmdWrite(), Qt::LeftButton);
            QVERIFY(!model.closed());
            // Esc does nothing; the close box closes the waiting dialog.
            QTest::keyClick(&view, Qt::Key_Escape);
            QVERIFY(!model.closed());
            view.close();
            QVERIFY(model.closed());
        });

        rig->pick("mnuWrite");

        QVERIFY(refused_while_writing);
        QCOMPARE(rig->texts(), std::vector<std::string>{std::string(msg::kWriteSuccess)});
        // One write ran, so the second capcode was increased once, to 1234568.
        QCOMPARE(rig->get<QLineEdit>("txtAddr(1)")->text(), QStringLiteral("1234568"));
        QVERIFY(rig->host().current() == nullptr);
    }

    void a_rejected_frequency_stops_the_command() {
        // The frequency entry is rejected when a command starts, before any board command is sent.
        rig->type_into("txtFreq", "99999999", false);
        const auto commands = board().commands().size();

        rig->pick("mnuRead");

        QCOMPARE(rig->messages.shown.size(), std::size_t{1});
        QVERIFY(rig->messages.shown[0].text.starts_with(msg::kFreqErrorHead));
        QCOMPARE(rig->runs().runs(), 0);
        QCOMPARE(board().commands().size(), commands);
        // After the rejection is shown, the pending-error flag is cleared, so a corrected entry
        // lets the next command run.
        QVERIFY(!rig->model().state().InputErrorPending);

        // Corrected, the next command runs.
        rig->type_into("txtFreq", "15300000");
        // The board gets the window's image so that the Verify after the correction succeeds.
        board().set_pager(rig->model().image());
        rig->messages.shown.clear();
        rig->pick("mnuVerify");
        QCOMPARE(rig->runs().runs(), 1);
        QCOMPARE(rig->texts(), std::vector<std::string>{std::string(msg::kVerifySuccess)});
    }

    void a_missing_board_is_reported_and_nothing_is_written() {
        SimulatedLptFaults faults;
        // An absent board is reported as not responding, and the store count must stay the same.
        faults.absent = true;
        board().set_faults(faults);
        to_write_mode();
        const int stores = board().stores();

        rig->pick("mnuWrite");

        QCOMPARE(rig->texts(), std::vector<std::string>{std::string(msg::kBoardNotResponding)});
        QCOMPARE(board().stores(), stores);
        QVERIFY(rig->host().current() == nullptr);
    }
};

QTEST_MAIN(LptRunsTest)
#include "lpt_runs_test.moc"
