// The USB program through its real widgets on the simulated USB board: start-up discovery
// and polling, Read, Write and Verify, the lost link and the board coming back.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "codecs/capcode.h"
#include "image/messages.h"
#include "image/startup_tables.h"
#include "link/simulated_usb_board.h"
#include "link/usb_connection_poll.h"
#include "link/usb_link.h"
#include "programmer_rig.h"

using namespace pagerprog;
using namespace pagerprog::ui;
using namespace pagerprog::ui::test;

namespace {

// Status-line colours: red while the board is disconnected, black once it is connected.
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

}  // namespace

// Qt Test calls init before each test slot and cleanup after it, so every test starts with a new
// window, stack and simulated board.
class UsbRunsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<ProgrammerRig> rig;

    // The simulated board inside the rig's link stack. The tests reshape its memory and faults
    // directly.
    SimulatedUsbBoard& board() { return *rig->stack->usb_board(); }
    QLabel* status() { return rig->get<QLabel>("lblMsg"); }

    // Clicking the WriteOpt radio button turns the model's modify mode off. The write tests do
    // this before picking mnuWrite.
    void to_write_mode() {
        QTest::mouseClick(rig->get<QRadioButton>("WriteOpt"), Qt::LeftButton);
        QVERIFY(!rig->model().modify_mode());
    }

    // Checks the three things a poll tick sets: the status caption, its colour, and whether the
    // Pager menu can be opened.
    void expect_connected(bool connected) {
        if (connected) {
            QCOMPARE(status()->text(), QStringLiteral("  The Programmed Board Connect !"));
            QCOMPARE(status()->palette().color(QPalette::WindowText), kBlack);
        } else {
            QCOMPARE(status()->text(), QStringLiteral("  The Programmed Board Disconnect !"));
            QCOMPARE(status()->palette().color(QPalette::WindowText), kRed);
        }
        QCOMPARE(pager_menu(rig->window())->menuAction()->isEnabled(), connected);
    }

  private slots:
    // The window must be active for the simulated clicks and key presses to reach its widgets.
    void init() {
        rig = std::make_unique<ProgrammerRig>(LinkKind::Usb);
        QVERIFY(rig->stack != nullptr);
        QVERIFY(QTest::qWaitForWindowActive(&rig->window()));
    }
    void cleanup() { rig.reset(); }

    void startup_finds_the_board_and_starts_polling() {
        QVERIFY(rig->runs().programmer_found());
        QCOMPARE(rig->stack->usb()->UsbPort(), SimulatedUsbBoard::kDefaultPort);
        QVERIFY(rig->messages.shown.empty());
        QCOMPARE(rig->window().windowTitle(),
                 QStringLiteral("Kestrawnix USB Veltrano_NB V5.03 (simulated board)"));
        // The status line is shown and keeps its design caption until the first tick.
        QVERIFY(!status()->isHidden());
        QCOMPARE(status()->text(), QStringLiteral("Message:"));
        QVERIFY(rig->window().Timer1()->isActive());
        QCOMPARE(rig->window().Timer1()->interval(), 1000);

        // The tick is called directly rather than waited for, so the test controls exactly when
        // polling happens.
        rig->window().Timer1_Timer();
        expect_connected(true);
        QVERIFY(rig->window().Timer1()->isActive());
    }

    // After the write, the board holds the model's image. The read then loads a startup image with
    // capcode 55555 in slot 0, and the boxes show 7 zero-padded digits; slot 2 shows the startup
    // value again instead of the 777 written earlier.
    void write_verify_and_read_on_the_usb_board() {
        rig->type_into("txtAddr(2)", "777");
        to_write_mode();

        rig->pick("mnuWrite");
        QCOMPARE(rig->texts(), std::vector<std::string>{std::string(msg::kWriteSuccess)});
        QVERIFY(board().pager() == rig->model().image());
        QCOMPARE(capcode_value(board().pager(), 2), 777u);

        rig->messages.shown.clear();
        rig->pick("mnuVerify");
        QCOMPARE(rig->texts(), std::vector<std::string>{std::string(msg::kVerifySuccess)});

        PagerImage pager = startup_image();
        QVERIFY(store_capcode(pager, 0, 55555));
        board().set_pager(pager);
        rig->messages.shown.clear();
        rig->pick("mnuRead");
        QCOMPARE(rig->texts(), std::vector<std::string>{std::string(msg::kReadSuccess)});
        QVERIFY(rig->model().image() == pager);
        QCOMPARE(rig->get<QLineEdit>("txtAddr(0)")->text(), QStringLiteral("0055555"));
        QCOMPARE(rig->get<QLineEdit>("txtAddr(2)")->text(), QStringLiteral("1234567"));
        // The three commands each count as one run, and no dialog is left open afterwards.
        QCOMPARE(rig->runs().runs(), 3);
        QVERIFY(rig->host().current() == nullptr);
    }

    void verify_reports_a_difference() {
        PagerImage pager = board().pager();
        // Flipping bit 0x10 of byte 40 on the board alone makes it differ from the model's image.
        pager[40] ^= 0x10;
        board().set_pager(pager);
        rig->pick("mnuVerify");
        QCOMPARE(rig->texts(), std::vector<std::string>{std::string(msg::kVerifyError)});
        QCOMPARE(rig->messages.shown[0].icon, MessageIcon::Warning);
    }

    // An unplug is seen on the next tick: the port becomes -1 and the menu is disabled. Plugging
    // in grows the port list, so the following tick finds the board on its default port.
    void polling_follows_unplug_and_replug() {
        rig->window().Timer1_Timer();
        expect_connected(true);

        board().unplug();
        rig->window().Timer1_Timer();
        expect_connected(false);
        QCOMPARE(rig->stack->usb()->UsbPort(), std::int16_t{-1});
        // The Pager commands cannot be reached while the menu is disabled.
        rig->pick("mnuRead");
        QCOMPARE(rig->runs().runs(), 0);

        board().plug_in();
        rig->window().Timer1_Timer();  // the port list grew: discovery runs again
        expect_connected(true);
        QCOMPARE(rig->stack->usb()->UsbPort(), SimulatedUsbBoard::kDefaultPort);
        QVERIFY(rig->messages.shown.empty());
        QVERIFY(rig->window().Timer1()->isActive());
    }

    // Once the board has missed its discovery, the port list no longer grows, and ticks at 1000 ms
    // of fake time retry until the retry interval passes. The loop is capped at 10 ticks so that
    // it ends even if the board is never found.
    void a_board_silent_when_plugged_in_comes_back_without_a_replug() {
        rig->window().Timer1_Timer();
        board().unplug();
        rig->window().Timer1_Timer();
        UsbBoardFaults silent;
        silent.silent = true;  // it misses the discovery that its plugging in starts
        board().set_faults(silent);
        board().plug_in();
        rig->window().Timer1_Timer();
        expect_connected(false);

        // The port list stays as it is; a later tick tries the ports again.
        board().set_faults({});
        int ticks = 0;
        while (ticks < 10 && rig->stack->usb()->UsbPort() < 0) {
            rig->clock.advance_ms(1000);
            rig->window().Timer1_Timer();
            ++ticks;
        }
        QCOMPARE(ticks, static_cast<int>(kUsbRetryIntervalMs / 1000));
        expect_connected(true);
        QVERIFY(rig->messages.shown.empty());
        QVERIFY(rig->window().Timer1()->isActive());
    }

    // Clearing the port and the count makes the next tick see a grown port list with no board
    // known, which starts a discovery.
    void a_pager_command_picked_during_a_polling_discovery_is_ignored() {
        // The start-up discovery found nothing: no board known, the menu still enabled.
        board().unplug();
        rig->stack->usb()->set_UsbPort(-1);
        rig->stack->usb()->set_SerialPortCount(0);
        QVERIFY(pager_menu(rig->window())->menuAction()->isEnabled());
        board().plug_in();
        bool picked = false;
        // The hook picks mnuRead the first time the link is busy while it pumps events, which
        // places the pick inside the discovery; a run count of 0 shows it was ignored.
        rig->pump.during = [&] {
            if (rig->stack->usb()->busy() && !picked) {
                picked = true;
                rig->pick("mnuRead");
            }
        };

        rig->window().Timer1_Timer();  // a port appeared: discovery runs

        QVERIFY(picked);
        QCOMPARE(rig->runs().runs(), 0);
        expect_connected(true);
        QVERIFY(rig->messages.shown.empty());
    }

    void unplugging_mid_write_loses_the_link_until_the_board_is_back() {
        rig->type_into("txtAddr(1)", "2468");
        to_write_mode();
        const PagerImage before_pager = board().pager();
        UsbBoardFaults faults;
        // The board drops off partway through the write, so the write fails without changing the
        // board's memory and the link loses its port.
        faults.unplug_after_bytes = 40;  // inside the 93-byte write request
        board().set_faults(faults);

        rig->pick("mnuWrite");

        QCOMPARE(rig->texts(), std::vector<std::string>{std::string(msg::kWriteError)});
        QCOMPARE(rig->messages.shown[0].icon, MessageIcon::None);
        expect_connected(false);
        QVERIFY(board().pager() == before_pager);
        QVERIFY(rig->host().current() == nullptr);

        // The adapter comes back: the next tick finds the board, and the write goes through.
        board().set_faults({});
        board().plug_in();
        // Only after a tick finds the board again does the second write go through.
        rig->window().Timer1_Timer();
        expect_connected(true);
        rig->messages.shown.clear();
        rig->pick("mnuWrite");
        QCOMPARE(rig->texts(), std::vector<std::string>{std::string(msg::kWriteSuccess)});
        QCOMPARE(capcode_value(board().pager(), 1), 2468u);
    }
};

QTEST_MAIN(UsbRunsTest)
#include "usb_runs_test.moc"
