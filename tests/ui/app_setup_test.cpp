// How the programs set up their link from the command line (backends, simulation, trace,
// mistakes), and how a hardware access problem is explained beside the message.
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "app/link_stack.h"
#include "app/programmer_window.h"
#include "editor/fresh_window_image.h"
#include "editor/link_programming_runs.h"
#include "editor/main_window.h"
#include "image/messages.h"
#include "image/startup_tables.h"
#include "link/fake_clock.h"
#include "link/lpt_link.h"
#include "link/simulated_lpt_board.h"
#include "link/usb_link.h"
#include "programmer_rig.h"
#include "recording_messages.h"
#include "setup/pause_free_clock.h"
#include "ui/access_explanation.h"
#include "ui/form1.h"
#include "ui/qt_event_pump.h"
#include "ui/qt_messages.h"

using namespace pagerprog;
using namespace pagerprog::ui;
using pagerprog::ui::test::PreparedFileDialogs;
using pagerprog::ui::test::RecordingMessages;

// Makes LinkKind usable as a QTest data column and with QFETCH.
Q_DECLARE_METATYPE(pagerprog::LinkKind)

namespace {

// Reads the whole file into a string. A file that cannot be opened gives an empty string.
std::string file_text(const QString& path) {
    std::ifstream in(path.toStdString());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A port without any board behind it whose backend knows why.
class UnreachablePort final : public PortIo {
  public:
    // Every read returns 0xFF and writes are dropped, so no board ever answers. Only problem()
    // gives access_explanation something to show.
    std::uint8_t Inp32(std::uint16_t) override { return 0xFF; }
    void Out32(std::uint16_t, std::uint8_t) override {}
    std::string problem() const override { return "No permission to open /dev/parport0."; }
};

// A port that another program holds while `busy` is set; no board answers on it.
class SharedPort final : public PortIo {
  public:
    std::uint8_t Inp32(std::uint16_t) override { return 0xFF; }
    void Out32(std::uint16_t, std::uint8_t) override {}
    // claim fails while busy. problem() names the port only then and is empty once busy is
    // cleared.
    bool claim(std::uint16_t) override { return !busy; }
    std::string problem() const override {
        return busy ? "The parallel port at 0x378 (/dev/parport0) is busy." : "";
    }
    bool busy = true;
};

// A machine's parallel ports as /proc and /dev show them, under a folder of a test.
PortIoSettings fake_machine(const QTemporaryDir& dir,
                            const std::vector<std::pair<std::string, std::string>>& ports) {
    // For each name and base-addr text, writes proc/sys/dev/parport/NAME/base-addr and an empty
    // dev/NAME file. The dev root is created even for an empty list. The first field is the base:
    // 888 is 0x378 and 59392 is 0xE800, as the tests below expect.
    PortIoSettings roots;
    roots.proc_root = dir.filePath("proc").toStdString();
    roots.dev_root = dir.filePath("dev").toStdString();
    std::filesystem::create_directories(roots.dev_root);
    for (const auto& [name, base_addr] : ports) {
        const std::filesystem::path port = roots.proc_root / "sys/dev/parport" / name;
        std::filesystem::create_directories(port);
        std::ofstream(port / "base-addr") << base_addr;
        std::ofstream(roots.dev_root / name) << "";
    }
    return roots;
}

}  // namespace

// The shared fake clock's readings and sleeps persist across the test functions. build routes both
// the clock and the USB sleep through it, so no test waits for real time.
class AppSetupTest : public QObject {
    Q_OBJECT

  private:
    RecordingMessages messages;
    QtEventPump pump;
    FakeClock clock;

    setup::LinkStack::Result build(LinkKind kind, const app::AppOptions& options,
                                   const PortIoSettings& port_io = {}) {
        setup::LinkStackSettings settings;
        settings.clock = &clock;
        settings.usb_sleep = [this](std::int64_t ns) { clock.advance_ns(ns); };
        settings.port_io = port_io;
        return app::build_link_stack(kind, options, messages, pump, settings);
    }

  private slots:
    // Runs before each test function, so counts such as shown.size() start from zero. The answers
    // queue is left as it is.
    void init() { messages.shown.clear(); }

    void mistakes_are_refused_with_a_reason_data() {
        QTest::addColumn<LinkKind>("kind");
        QTest::addColumn<QStringList>("options");  // simulate, port_io, trace, serial_port
        QTest::addColumn<QString>("reason");
        // A non-empty first string means --simulate. reason only has to appear somewhere in the
        // error.
        QTest::newRow("unknown port access")
            << LinkKind::Lpt << QStringList{"", "bogus", "", ""} << "--port-io takes";
        QTest::newRow("simulation beside real port access")
            << LinkKind::Lpt << QStringList{"1", "ppdev", "", ""} << "do not go together";
        QTest::newRow("serial port on the parallel-port program")
            << LinkKind::Lpt << QStringList{"", "", "", "/dev/ttyUSB0"} << "USB program";
        QTest::newRow("port access on the USB program")
            << LinkKind::Usb << QStringList{"", "ppdev", "", ""} << "parallel-port program";
        QTest::newRow("simulation beside a serial port")
            << LinkKind::Usb << QStringList{"1", "", "", "/dev/ttyUSB0"} << "do not go together";
        QTest::newRow("relative serial device")
            << LinkKind::Usb << QStringList{"", "", "", "ttyUSB0"} << "absolute device path";
        // These options are valid, but the trace file cannot be created, so the refusal comes from
        // building the stack.
        QTest::newRow("trace into a missing folder")
            << LinkKind::Lpt << QStringList{"1", "", "/no/such/folder/trace.txt", ""} << "trace";
        QTest::newRow("USB trace into a missing folder")
            << LinkKind::Usb << QStringList{"1", "", "/no/such/folder/trace.txt", ""} << "trace";
    }
    void mistakes_are_refused_with_a_reason() {
        QFETCH(LinkKind, kind);
        QFETCH(QStringList, options);
        QFETCH(QString, reason);
        app::AppOptions o;
        o.simulate = !options[0].isEmpty();
        o.port_io = options[1];
        o.trace_file = options[2];
        o.serial_port = options[3];
        const setup::LinkStack::Result built = build(kind, o);
        QVERIFY(built.stack == nullptr);
        QVERIFY2(QString::fromStdString(built.error).contains(reason), built.error.c_str());
    }

    void simulated_boards_start_with_a_fresh_windows_image() {
        app::AppOptions sim_port;
        // port_io "sim" alone gives a simulated stack with only the parallel-port link. --simulate
        // on the USB program gives the USB link and its port list. Both boards start with
        // fresh_window_image().
        sim_port.port_io = "sim";  // the same as --simulate
        setup::LinkStack::Result lpt = build(LinkKind::Lpt, sim_port);
        QVERIFY(lpt.stack != nullptr);
        QVERIFY(lpt.stack->simulated());
        QVERIFY(lpt.stack->lpt() != nullptr && lpt.stack->usb() == nullptr);
        QVERIFY(lpt.stack->lpt_board()->pager() == fresh_window_image());

        app::AppOptions simulate;
        simulate.simulate = true;
        setup::LinkStack::Result usb = build(LinkKind::Usb, simulate);
        QVERIFY(usb.stack != nullptr);
        QVERIFY(usb.stack->usb() != nullptr && usb.stack->serial_ports() != nullptr);
        QVERIFY(usb.stack->usb_board()->pager() == fresh_window_image());
    }

    void the_first_read_gives_back_what_the_window_started_with_data() {
        QTest::addColumn<LinkKind>("kind");
        QTest::newRow("pagerprog --simulate") << LinkKind::Lpt;
        QTest::newRow("pagerprog-usb --simulate") << LinkKind::Usb;
    }
    void the_first_read_gives_back_what_the_window_started_with() {
        QFETCH(LinkKind, kind);
        ui::test::ProgrammerRig rig(kind);  // its program folder holds no default.tbl
        QVERIFY(rig.stack != nullptr);
        const PagerImage started = rig.model().image();
        const QString pllr = rig.get<QLabel>("lblPLLR")->text();
        QCOMPARE(pllr, QStringLiteral("1400"));

        // The read must return the image the window started with, so the PLLR label stays 1400,
        // the default range stays selected and the only message is the read success.
        rig.pick("mnuRead");

        QCOMPARE(rig.texts(), std::vector<std::string>{std::string(msg::kReadSuccess)});
        QCOMPARE(rig.get<QLabel>("lblPLLR")->text(), pllr);
        QVERIFY(rig.model().image() == started);
        QCOMPARE(rig.get<QComboBox>("cboDefault")->currentText(), QStringLiteral("137-175MHz"));
    }

    void pause_free_clock_counts_a_long_pause_as_a_short_step() {
        // The machine clock steps 10'000 ns per reading, and any one jump of the paced clock is
        // capped at 5'000'000 ns. Two readings in a row differ by at most two steps. The 300 ms
        // jump then adds only 5 ms plus up to two steps, hence 5'000'000 to 5'020'000.
        FakeClock machine(0, 10'000);
        setup::PauseFreeClock paced(machine, 5'000'000);
        const std::int64_t t0 = paced.counter();
        const std::int64_t t1 = paced.counter();
        QVERIFY(t1 > t0 && t1 - t0 <= 20'000);  // small steps count in full
        machine.advance_ms(300);                // the program did not run for 300 ms
        const std::int64_t t2 = paced.counter();
        QVERIFY(t2 - t1 >= 5'000'000 && t2 - t1 <= 5'020'000);
        // The counter runs in nanoseconds, so milliseconds() equals the counter divided by
        // 1'000'000.
        QCOMPARE(paced.counter_frequency(), std::int64_t{1'000'000'000});
        QCOMPARE(std::int64_t{paced.milliseconds()}, paced.counter() / 1'000'000);
    }

    // A sleep on the pause-free time is the machine's sleep for as long: the pauses
    // counted short before it do not shorten or lengthen it.
    void pause_free_clock_sleeps_as_long_on_the_machine() {
        FakeClock machine(0, 10'000);
        setup::PauseFreeClock paced(machine, 5'000'000);
        machine.advance_ms(300);  // a pause, counted as 5 ms
        const std::int64_t now = paced.counter();
        const std::int64_t machine_before = machine.elapsed_ns();
        // A 400'000 ns wait on the paced clock sleeps about that long on the machine, whatever was
        // cut short before. The lower bound of 390'000 leaves room for the steps of the readings.
        QVERIFY(paced.sleep_until(now + 400'000));
        const std::int64_t slept = machine.elapsed_ns() - machine_before;
        QVERIFY2(slept >= 390'000 && slept <= 400'000, std::to_string(slept).c_str());
        QVERIFY(paced.counter() >= now + 400'000);

        // Precise waits pass straight through to the machine clock and are switched off again
        // there.
        QVERIFY(!paced.begin_precise_waits(true).raised);
        QVERIFY(machine.precise_waits());
        paced.end_precise_waits();
        QVERIFY(!machine.precise_waits());

        machine.set_can_sleep(false);  // a machine clock that cannot sleep
        // Once the machine clock cannot sleep, the paced sleep_until reports failure too.
        QVERIFY(!paced.sleep_until(paced.counter() + 400'000));
    }

    // The 20'000th reading adds 100 ms, which lands inside a sequential read. On the raw clock the
    // board sees the pause and the transfer fails. Through PauseFreeClock the pause counts short
    // and the read succeeds.
    void a_pause_in_a_transfer_does_not_trip_the_simulated_board() {
        // The machine stops the program for 100 ms in the middle of a read.
        struct PausingClock final : Clock {
            FakeClock machine{0, 10'000};
            std::uint64_t readings = 0;
            void tick() {
                if (++readings == 20'000) {
                    machine.advance_ms(100);
                }
            }
            std::uint32_t milliseconds() override {
                tick();
                return machine.milliseconds();
            }
            std::int64_t counter_frequency() override { return machine.counter_frequency(); }
            std::int64_t counter() override {
                tick();
                return machine.counter();
            }
        };
        for (const bool pause_free : {false, true}) {
            PausingClock pausing;
            setup::PauseFreeClock smoothed(pausing);
            Clock& link_clock = pause_free ? static_cast<Clock&>(smoothed) : pausing;
            SimulatedLptBoard board(link_clock);
            board.set_pager(startup_image());
            LptLink link(board, link_clock, messages, pump);
            // 888 is the port base 0x378.
            link.set_LptBase(888);
            messages.shown.clear();
            link.lpt_ReadSquential();
            QVERIFY(pausing.readings > 20'000);  // the pause came during the read
            QCOMPARE(link.TransferError(), !pause_free);
        }
        app::AppOptions options;
        options.simulate = true;
        // With no clock in the settings, the simulated parallel-port stack chooses the
        // PauseFreeClock by itself.
        const setup::LinkStack::Result built =
            app::build_link_stack(LinkKind::Lpt, options, messages, pump);  // no clock given
        QVERIFY(built.stack != nullptr);
        QVERIFY(dynamic_cast<setup::PauseFreeClock*>(&built.stack->clock()) != nullptr);
    }

    void trace_files_record_the_link_traffic() {
        QTemporaryDir dir;
        for (const LinkKind kind : {LinkKind::Lpt, LinkKind::Usb}) {
            const QString path = dir.filePath(kind == LinkKind::Lpt ? "lpt.txt" : "usb.txt");
            app::AppOptions options;
            options.simulate = true;
            options.trace_file = path;
            {
                setup::LinkStack::Result built = build(kind, options);
                QVERIFY(built.stack != nullptr);
                QVERIFY(built.stack->link().detect_programmer());
            }
            const std::string trace = file_text(path);
            if (kind == LinkKind::Lpt) {
                // The parallel-port trace names the port search and a write to 0378, which is base
                // 888.
                QVERIFY(trace.find("find_lpt_port") != std::string::npos);
                QVERIFY(trace.find(" out 0378 ") != std::string::npos);
            } else {
                // The identify request: the name, then 35 52 03 00 00 00 00 8A.
                QVERIFY(trace.find(" tx 4B 65") != std::string::npos ||
                        trace.find(" tx 4b 65") != std::string::npos);
            }
        }
    }

    void a_port_nobody_can_reach_is_explained_beside_the_message() {
        // The parallel-port access of a machine without any parallel port.
        QTemporaryDir machine;
        // The proc and dev folders are never created, so ppdev finds no port. The build still
        // succeeds with a real, unsimulated stack that cannot find a board.
        PortIoSettings empty_machine;
        empty_machine.proc_root = machine.filePath("proc").toStdString();
        empty_machine.dev_root = machine.filePath("dev").toStdString();
        app::AppOptions options;
        options.port_io = "ppdev";
        setup::LinkStack::Result built = build(LinkKind::Lpt, options, empty_machine);
        QVERIFY(built.stack != nullptr);
        QVERIFY(!built.stack->simulated());

        PreparedFileDialogs dialogs;
        QTemporaryDir app_dir;
        app::ProgrammerWindow program(*built.stack, messages, pump, dialogs,
                                      app_dir.path().toStdString());
        program.Form_Load();
        // Form_Load tries to detect the board and must show exactly the one not-responding
        // message.
        QCOMPARE(messages.shown.size(), std::size_t{1});
        QCOMPARE(messages.shown[0].text, std::string(msg::kBoardNotResponding));
        QVERIFY(!program.runs().programmer_found());
        QCOMPARE(program.window().windowTitle(), QStringLiteral("Kestrawnix Veltrano_NB V5.03"));

        const std::string why = program.explanation(msg::kBoardNotResponding);
        QVERIFY2(why.find("No parallel port") != std::string::npos, why.c_str());
        // Only the not-responding message gets an explanation, and a write error gets none.
        QVERIFY(program.explanation(msg::kWriteError).empty());
    }

    void explanation_goes_only_with_the_not_responding_messages_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("explained");
        QTest::newRow("parallel port") << QString::fromLatin1(msg::kBoardNotResponding) << true;
        QTest::newRow("USB") << QString::fromLatin1(msg::kUsbBoardNotResponding) << true;
        QTest::newRow("write error") << QString::fromLatin1(msg::kWriteError) << false;
        QTest::newRow("success") << QString::fromLatin1(msg::kReadSuccess) << false;
    }
    void explanation_goes_only_with_the_not_responding_messages() {
        QFETCH(QString, message);
        QFETCH(bool, explained);
        UnreachablePort port;
        LptLink link(port, clock, messages, pump);
        // access_explanation returns the port's problem() only for the not-responding messages, of
        // either link kind.
        const std::string why = access_explanation(message.toStdString(), link);
        QCOMPARE(why, explained ? std::string("No permission to open /dev/parport0.") : "");
    }

    // A read or write that could not take the port (another program held it for the
    // whole wait) shows its error message with the busy port named under it; the same
    // message after a plain time-out has nothing under it.
    void a_transfer_that_cannot_take_the_port_is_explained_beside_its_error() {
        // At 1 ms a reading the link's wait runs out after few readings.
        FakeClock slow(0, 1'000'000);  // 1 ms a reading: the waits end soon
        SharedPort port;
        LptLink link(port, slow, messages, pump);
        link.set_LptBase(888);

        link.ReadSquential();
        QCOMPARE(messages.shown.size(), std::size_t{1});
        QCOMPARE(messages.shown[0].text, std::string(msg::kReadError));
        const std::string why = access_explanation(msg::kReadError, link);
        QVERIFY2(why.find("/dev/parport0") != std::string::npos, why.c_str());
        QVERIFY(access_explanation(msg::kReadSuccess, link).empty());

        // With the port free, claim succeeds but 0xFF still comes back, so the same read error
        // follows with an empty problem() and no explanation.
        port.busy = false;  // free now, but no board answers: a plain time-out
        link.ReadSquential();
        QCOMPARE(messages.shown.size(), std::size_t{2});
        QCOMPARE(messages.shown[1].text, std::string(msg::kReadError));
        QVERIFY(access_explanation(msg::kReadError, link).empty());
    }

    // --parport DEVICE: that one port at the address the system gives it, for the
    // detection, the trace and the messages.
    void parport_option_uses_that_port_at_its_own_address() {
        QTemporaryDir machine;
        // parport0 sits at 888 (0x378) and parport2 at 59392 (0xE800). Naming parport2 must leave
        // 0xE800 as the only base, with no use of 0378 anywhere in the trace.
        const PortIoSettings roots =
            fake_machine(machine, {{"parport0", "888\t1912\n"}, {"parport2", "59392\t0\n"}});
        app::AppOptions options;
        options.parport = QString::fromStdString((roots.dev_root / "parport2").string());
        options.trace_file = machine.filePath("trace.txt");
        {
            setup::LinkStack::Result built = build(LinkKind::Lpt, options, roots);
            QVERIFY2(built.stack != nullptr, built.error.c_str());
            LptLink* link = built.stack->lpt();
            QCOMPARE(link->bases(), std::vector<std::uint16_t>{0xE800});
            // The fake device is a plain file: it cannot be claimed, so no board answers.
            QVERIFY(!link->detect_programmer());
            QCOMPARE(messages.shown.size(), std::size_t{1});
            QCOMPARE(messages.shown[0].text, std::string(msg::kBoardNotResponding));
            const std::string why = access_explanation(msg::kBoardNotResponding, *link);
            QVERIFY2(why.find("0xE800") != std::string::npos, why.c_str());
            QVERIFY2(why.find("parport2") != std::string::npos, why.c_str());
        }
        const std::string trace = file_text(machine.filePath("trace.txt"));
        QVERIFY2(trace.find(" probe_lpt_port E800") != std::string::npos, trace.c_str());
        QVERIFY(trace.find(" out E800 ") != std::string::npos);
        QVERIFY(trace.find("0378") == std::string::npos);
    }

    void parport_option_mistakes_are_refused_data() {
        QTest::addColumn<LinkKind>("kind");
        QTest::addColumn<bool>("simulate");
        QTest::addColumn<QString>("port_io");
        QTest::addColumn<QString>("device");  // under the fake /dev, or absolute
        QTest::addColumn<QString>("reason");
        // A device without a leading '/' is taken under the fake dev root. "/dev/ttyS0" is used as
        // given.
        QTest::newRow("with the simulation") << LinkKind::Lpt << true << ""
                                             << "parport0"
                                             << "do not go together";
        QTest::newRow("with the simulation by name") << LinkKind::Lpt << false << "sim"
                                                     << "parport0"
                                                     << "--parport";
        QTest::newRow("on the USB program") << LinkKind::Usb << false << ""
                                            << "parport0"
                                            << "parallel-port program";
        QTest::newRow("a port the system does not know") << LinkKind::Lpt << false << ""
                                                         << "parport5"
                                                         << "knows no parallel port parport5";
        QTest::newRow("not a parallel port") << LinkKind::Lpt << false << ""
                                             << "/dev/ttyS0"
                                             << "not a parallel-port device";
    }
    void parport_option_mistakes_are_refused() {
        QFETCH(LinkKind, kind);
        QFETCH(bool, simulate);
        QFETCH(QString, port_io);
        QFETCH(QString, device);
        QFETCH(QString, reason);
        QTemporaryDir machine;
        // Each row gets a fresh machine with parport0 only, so parport5 is unknown to it.
        const PortIoSettings roots = fake_machine(machine, {{"parport0", "888\t1912\n"}});
        app::AppOptions o;
        o.simulate = simulate;
        o.port_io = port_io;
        o.parport = device.startsWith('/')
                        ? device
                        : QString::fromStdString((roots.dev_root / device.toStdString()).string());
        const setup::LinkStack::Result built = build(kind, o, roots);
        QVERIFY(built.stack == nullptr);
        QVERIFY2(QString::fromStdString(built.error).contains(reason), built.error.c_str());
    }

    void message_box_keeps_its_text_and_adds_the_explanation() {
        QtMessages boxes(QStringLiteral("Kestrawnix Veltrano_NB V5.03"));
        // The explanation is given only for the not-responding text. It contains angle brackets so
        // the test can see how it is shown.
        boxes.set_explanation([](std::string_view text) {
            return text == msg::kBoardNotResponding ? std::string("No permission <here>.")
                                                    : std::string();
        });
        QString text, more, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The runner stands in for showing the box. It captures what the box would display and
        // answers Ok.
        boxes.set_box_runner([&](QMessageBox& box) {
            text = box.text();
            more = box.informativeText();
            title = box.windowTitle();
            icon = box.icon();
            return int(QMessageBox::Ok);
        });
        QCOMPARE(boxes.show(msg::kBoardNotResponding, MessageIcon::Warning), MessageAnswer::Ok);
        QCOMPARE(text, QStringLiteral("The Board is not responding!"));
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(title, QStringLiteral("Kestrawnix Veltrano_NB V5.03"));
        // The brackets come out escaped as &lt; and &gt; in the informative text, so the
        // explanation is shown literally and not read as markup.
        QVERIFY2(more.contains(QStringLiteral("No permission &lt;here&gt;.")), qPrintable(more));

        boxes.show(msg::kReadSuccess, MessageIcon::Information);
        QCOMPARE(text, QStringLiteral("Read Success!"));
        // A message with no explanation leaves the informative text empty.
        QVERIFY(more.isEmpty());
    }
};

// Generates main for this test object. The .moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(AppSetupTest)
#include "app_setup_test.moc"
