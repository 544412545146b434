// The ppdev backend against a fake /proc and /dev tree, and against a fake ppdev driver
// shared by two programs that use one port.
#include "link/ppdev_port_io.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "image/messages.h"
#include "link/fake_clock.h"
#include "link/lpt_link.h"
#include "link/simulated_lpt_board.h"
#include "link_test_doubles.h"

namespace pagerprog {
namespace {

namespace fs = std::filesystem;

class PpdevTree : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("pagerprog-ppdev-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        add_port("parport0", "888\t1912\n");
        add_port("parport1", "632\t0\n");
        fs::create_directories(proc() / "sys/dev/parport/default");
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path proc() const { return root / "proc"; }
    fs::path dev() const { return root / "dev"; }

    void add_port(const std::string& name, const std::string& base_addr) {
        const fs::path dir = proc() / "sys/dev/parport" / name;
        fs::create_directories(dir / "devices");
        std::ofstream(dir / "base-addr") << base_addr;
        fs::create_directories(dev());
        std::ofstream(dev() / name) << "";
    }

    fs::path root;
};

TEST_F(PpdevTree, LegacyBaseMapsToItsDevice) {
    EXPECT_EQ(ppdev_device_for_base(888, proc(), dev()), dev() / "parport0");
    EXPECT_EQ(ppdev_device_for_base(632, proc(), dev()), dev() / "parport1");
    EXPECT_EQ(ppdev_device_for_base(956, proc(), dev()), std::nullopt);
    EXPECT_EQ(ppdev_device_for_base(888, root / "elsewhere", dev()), std::nullopt);
}

TEST_F(PpdevTree, BaseWithoutDeviceAnswersAsNoBoard) {
    PpdevPortIo io(proc(), dev());
    io.Out32(956, 0xFC);
    EXPECT_EQ(io.Inp32(957) & 0x08, 0x08);
    EXPECT_EQ(io.Inp32(956), 0xFF);
    EXPECT_EQ(io.problem(), "");  // other ports exist and were not asked for
}

TEST_F(PpdevTree, NoPortsAtAllIsExplained) {
    PpdevPortIo io(root / "empty-proc", dev());
    EXPECT_EQ(io.Inp32(889) & 0x08, 0x08);
    EXPECT_NE(io.problem().find("No parallel port is known"), std::string::npos);
}

TEST_F(PpdevTree, PortOnlyAtAnotherAddressIsNamed) {
    fs::remove_all(proc() / "sys/dev/parport/parport0");
    fs::remove_all(proc() / "sys/dev/parport/parport1");
    add_port("parport2", "59392\t59400\n");  // a plug-in card at 0xE800
    PpdevPortIo io(proc(), dev());
    for (const std::uint16_t base : {888, 632, 956}) {
        EXPECT_EQ(io.Inp32(static_cast<std::uint16_t>(base + 1)) & 0x08, 0x08);
    }
    EXPECT_NE(io.problem().find("parport2 at 0xE800"), std::string::npos) << io.problem();
}

TEST_F(PpdevTree, PermissionDeniedNamesTheDeviceAndTheGroup) {
    const group* lp = ::getgrnam("lp");
    if (lp == nullptr ||
        ::chown((dev() / "parport0").c_str(), static_cast<uid_t>(-1), lp->gr_gid) != 0) {
        GTEST_SKIP() << "needs a group lp and the right to give the fake device to it";
    }
    std::string opened;
    PpdevPortIo io(proc(), dev(), [&](const char* path, int) {
        opened = path;
        errno = EACCES;
        return -1;
    });

    EXPECT_EQ(io.Inp32(889) & 0x08, 0x08);  // no board, never DI
    EXPECT_EQ(opened, (dev() / "parport0").string());
    const std::string problem = io.problem();
    EXPECT_NE(problem.find((dev() / "parport0").string()), std::string::npos) << problem;
    EXPECT_NE(problem.find("0x378"), std::string::npos) << problem;
    EXPECT_NE(problem.find("group \"lp\""), std::string::npos) << problem;
    EXPECT_NE(problem.find("usermod -aG lp"), std::string::npos) << problem;

    // The refusal is remembered: the DI waits do not reopen the device every sample.
    opened.clear();
    (void)io.Inp32(889);
    EXPECT_TRUE(opened.empty());
}

TEST_F(PpdevTree, DeviceThatCannotBeClaimedIsExplained) {
    // A plain file opens but refuses the claim, as a port held by another driver does.
    PpdevPortIo io(proc(), dev());
    io.Out32(632, 0xFC);
    EXPECT_EQ(io.Inp32(633) & 0x08, 0x08);
    const std::string problem = io.problem();
    EXPECT_NE(problem.find("Cannot claim"), std::string::npos) << problem;
    EXPECT_NE(problem.find((dev() / "parport1").string()), std::string::npos) << problem;
}

TEST_F(PpdevTree, EveryPortTheSystemShowsIsListedByNumberWithItsAddress) {
    add_port("parport10", "53248\t53256\n");                      // 0xD000
    add_port("parport2", "59392\t59400\n");                       // 0xE800
    fs::create_directories(proc() / "sys/dev/parport/parportX");  // not a port

    const std::vector<PpdevPort> ports = ppdev_ports(proc(), dev());
    ASSERT_EQ(ports.size(), 4U);
    const std::vector<std::pair<std::string, std::uint16_t>> expected{
        {"parport0", 0x378}, {"parport1", 0x278}, {"parport2", 0xE800}, {"parport10", 0xD000}};
    for (std::size_t i = 0; i < ports.size(); ++i) {
        EXPECT_EQ(ports[i].name, expected[i].first);
        EXPECT_EQ(ports[i].base, expected[i].second);
        EXPECT_EQ(ports[i].device, dev() / expected[i].first);
    }
    EXPECT_TRUE(ppdev_ports(root / "empty-proc", dev()).empty());
}

TEST_F(PpdevTree, DeviceGivenByNameHasTheAddressTheSystemGivesIt) {
    add_port("parport2", "59392\t59400\n");
    fs::create_symlink(dev() / "parport2", dev() / "card");

    const PpdevPortLookup card = ppdev_port_of_device(dev() / "parport2", proc());
    ASSERT_TRUE(card.port) << card.error;
    EXPECT_EQ(card.port->base, 0xE800);
    EXPECT_EQ(card.port->name, "parport2");
    EXPECT_EQ(card.port->device, dev() / "parport2");

    const PpdevPortLookup linked = ppdev_port_of_device(dev() / "card", proc());
    ASSERT_TRUE(linked.port) << linked.error;
    EXPECT_EQ(linked.port->base, 0xE800);
    EXPECT_EQ(linked.port->name, "parport2");

    struct Case {
        fs::path device;
        std::string says;
    };
    for (const Case& c : {Case{dev() / "parport7", "lists parport0, parport1, parport2"},
                          Case{"/dev/ttyS0", "not a parallel-port device"},
                          Case{"parport", "not a parallel-port device"}}) {
        const PpdevPortLookup lookup = ppdev_port_of_device(c.device, proc());
        EXPECT_FALSE(lookup.port) << c.device;
        EXPECT_NE(lookup.error.find(c.says), std::string::npos) << lookup.error;
    }
    add_port("parport3", "0\n");
    EXPECT_NE(ppdev_port_of_device(dev() / "parport3", proc()).error.find("no I/O address"),
              std::string::npos);
}

// A port only at another address is named with the way to use it.
TEST_F(PpdevTree, PortOnlyAtAnotherAddressTellsHowToUseIt) {
    fs::remove_all(proc() / "sys/dev/parport/parport0");
    fs::remove_all(proc() / "sys/dev/parport/parport1");
    add_port("parport2", "59392\t59400\n");
    PpdevPortIo io(proc(), dev());
    (void)io.Inp32(889);
    EXPECT_NE(io.problem().find("--parport " + (dev() / "parport2").string()), std::string::npos)
        << io.problem();
}

// The ppdev driver as these tests play it: each port can be claimed by one open device
// at a time, what holds it shows in devices/active as the kernel shows it, and the
// registers of a claimed port are those of a simulated board. A claim of a port that
// another device holds would block in the real driver; here it is counted and fails as
// a claim interrupted by the time limit does.
class FakePpdev {
  public:
    struct Port {
        fs::path active;                     // devices/active in the fake /proc
        SimulatedLptBoard* board = nullptr;  // behind the registers
        int holder = -1;                     // the descriptor that holds the port
    };

    ~FakePpdev() {
        for (const auto& [fd, device] : devices_) {
            ::close(fd);
        }
    }

    void add(const fs::path& device, const fs::path& port_dir, SimulatedLptBoard* board) {
        ports_[device.string()] = {port_dir / "devices" / "active", board, -1};
        write_active(ports_[device.string()], "none");
    }
    Port& port(const fs::path& device) { return ports_.at(device.string()); }

    PpdevPortIo::OpenDevice opener() {
        return [this](const char* path, int) {
            const int fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
            devices_[fd] = path;
            return fd;
        };
    }
    PpdevPortIo::ControlDevice controller() {
        return [this](int fd, unsigned long request, void* argument) {
            return control(fd, request, static_cast<unsigned char*>(argument));
        };
    }

    int blocking_claims = 0;    // claims of a port someone else held
    int accesses = 0;           // register accesses of a claimed port
    bool stale_active = false;  // devices/active is not updated on a claim

  private:
    static void write_active(const Port& port, const std::string& text) {
        std::ofstream(port.active) << text << '\n';
    }

    int control(int fd, unsigned long request, unsigned char* value) {
        Port& p = ports_.at(devices_.at(fd));
        const auto fail = [](int error) {
            errno = error;
            return -1;
        };
        if (request == PPCLAIM) {
            if (p.holder == fd) {
                return fail(EINVAL);
            }
            if (p.holder >= 0) {
                ++blocking_claims;
                return fail(EINTR);
            }
            p.holder = fd;
            if (!stale_active) {
                write_active(p, "ppdev0");
            }
            return 0;
        }
        if (p.holder != fd) {
            return fail(EINVAL);  // "claim the port first"
        }
        if (request == PPRELEASE) {
            p.holder = -1;
            write_active(p, "none");
            return 0;
        }
        ++accesses;
        const std::uint16_t base = p.board->base();
        switch (request) {
            case PPWDATA:
                p.board->Out32(base, *value);
                return 0;
            case PPRDATA:
                *value = p.board->Inp32(base);
                return 0;
            case PPRSTATUS:
                *value = p.board->Inp32(static_cast<std::uint16_t>(base + 1));
                return 0;
            default:
                return fail(EINVAL);
        }
    }

    std::map<std::string, Port> ports_;
    std::map<int, std::string> devices_;
};

// Two programs on one port: each a link over its own ppdev backend, both on the same
// driver and board.
class TwoPrograms : public PpdevTree {
  protected:
    void SetUp() override {
        PpdevTree::SetUp();
        fs::remove_all(proc() / "sys/dev/parport/parport1");
        board.set_pager(pager);
        kernel.add(dev() / "parport0", proc() / "sys/dev/parport/parport0", &board);
        for (int i = 0; i < 2; ++i) {
            io[i] =
                std::make_unique<PpdevPortIo>(proc(), dev(), kernel.opener(), kernel.controller());
            link[i] = std::make_unique<LptLink>(*io[i], clock, messages[i], pump);
        }
    }

    int holder() { return kernel.port(dev() / "parport0").holder; }

    PagerImage pager = [] {
        PagerImage image{};
        for (std::size_t i = 0; i < image.size(); ++i) {
            image[i] = static_cast<std::uint8_t>(i * 5 + 1);
        }
        return image;
    }();
    FakeClock clock{0, 10'000};
    SimulatedLptBoard board{clock};
    FakePpdev kernel;
    NullEventPump pump;
    test::RecordingMessages messages[2];
    std::unique_ptr<PpdevPortIo> io[2];
    std::unique_ptr<LptLink> link[2];
};

TEST_F(TwoPrograms, PortIsTakenOnlyForAnExchangeAndFreeInBetween) {
    LptLink& first = *link[0];
    const auto free_for_the_other = [&] {
        if (!io[1]->claim(888)) {
            return false;
        }
        io[1]->release(888);
        return true;
    };

    ASSERT_TRUE(first.detect_programmer());
    EXPECT_EQ(holder(), -1);
    EXPECT_TRUE(free_for_the_other());

    first.ReadSquential();
    EXPECT_FALSE(first.TransferError());
    EXPECT_EQ(holder(), -1);
    EXPECT_TRUE(free_for_the_other());

    first.idle();
    first.WriteSeqential(pager);
    EXPECT_FALSE(first.TransferError());
    EXPECT_EQ(messages[0].shown, (std::vector{test::information(msg::kReadSuccess),
                                              test::information(msg::kWriteSuccess)}));
    EXPECT_EQ(holder(), -1);
    EXPECT_TRUE(free_for_the_other());

    // The other program gets its turn as well.
    link[1]->set_LptBase(888);
    link[1]->verify(pager);
    EXPECT_FALSE(link[1]->TransferError());
    EXPECT_EQ(holder(), -1);
    EXPECT_EQ(kernel.blocking_claims, 0);
}

TEST_F(TwoPrograms, DetectionWaitsTwoSecondsForABusyPortThenNamesIt) {
    ASSERT_TRUE(io[1]->claim(888));  // the other program is in the middle of an exchange
    const int accesses = kernel.accesses;
    const std::int64_t before = clock.elapsed_ns();

    EXPECT_FALSE(link[0]->detect_programmer());

    // 2 s for the busy port, then 100 ms for the probe of each of the other two bases.
    const std::int64_t waited = clock.elapsed_ns() - before;
    EXPECT_GT(waited, 2'200'000'000);
    EXPECT_LT(waited, 2'250'000'000);
    EXPECT_EQ(messages[0].shown, std::vector{test::warning(msg::kBoardNotResponding)});
    const std::string why = link[0]->access_problem();
    EXPECT_NE(why.find((dev() / "parport0").string()), std::string::npos) << why;
    EXPECT_NE(why.find("0x378"), std::string::npos) << why;
    EXPECT_NE(why.find("busy"), std::string::npos) << why;
    EXPECT_NE(why.find("ppdev0"), std::string::npos) << why;
    EXPECT_EQ(kernel.accesses, accesses);  // the busy port was not touched
    EXPECT_EQ(kernel.blocking_claims, 0);  // nor claimed while held: that would block

    // Free again: found, and no longer named.
    io[1]->release(888);
    EXPECT_TRUE(link[0]->detect_programmer());
    EXPECT_EQ(link[0]->access_problem(), "");
}

TEST_F(TwoPrograms, TransferOnABusyPortFailsWithItsErrorAndNamesThePort) {
    ASSERT_TRUE(link[0]->detect_programmer());
    ASSERT_TRUE(io[1]->claim(888));
    const int accesses = kernel.accesses;

    link[0]->ReadSquential();

    EXPECT_TRUE(link[0]->TransferError());
    EXPECT_EQ(messages[0].shown, std::vector{test::warning(msg::kReadError)});
    const std::string why = link[0]->transfer_problem();
    EXPECT_NE(why.find((dev() / "parport0").string()), std::string::npos) << why;
    EXPECT_NE(why.find("busy"), std::string::npos) << why;
    EXPECT_EQ(kernel.accesses, accesses);

    // The idle write after the step leaves the other program's port alone, at once.
    const std::int64_t before = clock.elapsed_ns();
    link[0]->idle();
    EXPECT_LT(clock.elapsed_ns() - before, 1'000'000);
    EXPECT_EQ(kernel.accesses, accesses);

    // Once the port is free the same read goes through, and nothing is named any more.
    io[1]->release(888);
    link[0]->ReadSquential();
    EXPECT_FALSE(link[0]->TransferError());
    EXPECT_EQ(link[0]->transfer_problem(), "");
    EXPECT_EQ(holder(), -1);
    EXPECT_EQ(kernel.blocking_claims, 0);
}

// The port was free when looked at but taken before the claim: the claim that would
// block is cut short and the port counts as busy.
TEST_F(TwoPrograms, PortTakenBetweenTheLookAndTheClaimCountsAsBusy) {
    kernel.stale_active = true;
    ASSERT_TRUE(io[1]->claim(888));

    EXPECT_FALSE(io[0]->claim(888));
    EXPECT_EQ(kernel.blocking_claims, 1);
    EXPECT_NE(io[0]->problem().find("busy"), std::string::npos) << io[0]->problem();
    EXPECT_EQ(io[0]->Inp32(889), 0xFF);  // an access outside an exchange: no board

    io[1]->release(888);
    EXPECT_TRUE(io[0]->claim(888));
    EXPECT_EQ(io[0]->problem(), "");
    io[0]->release(888);
}

TEST(PpdevTimeLimit, BlockedCallIsInterruptedAndAQuickOneIsNot) {
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    char byte = 0;
    // Nothing is ever written: the read would block for good.
    const int blocked =
        call_with_time_limit([&] { return static_cast<int>(::read(pipe_ends[0], &byte, 1)); },
                             std::chrono::milliseconds(5));
    EXPECT_EQ(blocked, -1);
    EXPECT_EQ(errno, EINTR);

    ASSERT_EQ(::write(pipe_ends[1], "x", 1), 1);
    const int quick =
        call_with_time_limit([&] { return static_cast<int>(::read(pipe_ends[0], &byte, 1)); },
                             std::chrono::milliseconds(5));
    EXPECT_EQ(quick, 1);
    EXPECT_EQ(byte, 'x');
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
}

// A card at its own address: only that port is used, at that address, and detection
// probes nothing else.
TEST_F(PpdevTree, CardGivenByDeviceIsUsedAtItsOwnAddress) {
    add_port("parport2", "59392\t59400\n");
    FakeClock clock{0, 10'000};
    SimulatedLptBoard board(clock, 0xE800);
    FakePpdev kernel;
    kernel.add(dev() / "parport2", proc() / "sys/dev/parport/parport2", &board);
    const PpdevPortLookup card = ppdev_port_of_device(dev() / "parport2", proc());
    ASSERT_TRUE(card.port);
    PpdevPortIo io(proc(), dev(), kernel.opener(), kernel.controller());
    io.use_only(*card.port);
    test::RecordingPortIo recorder(io);
    test::RecordingMessages messages;
    NullEventPump pump;
    LptLink link(recorder, clock, messages, pump);
    const std::uint16_t bases[] = {0xE800};
    link.set_bases(bases);

    ASSERT_TRUE(link.detect_programmer());
    EXPECT_EQ(link.LptBase(), 0xE800);
    link.ReadSquential();
    EXPECT_FALSE(link.TransferError());
    EXPECT_EQ(messages.shown, std::vector{test::information(msg::kReadSuccess)});
    for (const std::uint16_t legacy : {888, 889, 632, 633, 956, 957}) {
        EXPECT_FALSE(recorder.touched(legacy)) << legacy;
        EXPECT_EQ(io.Inp32(legacy), 0xFF) << legacy;  // not served
    }
}

TEST_F(PpdevTree, FactoryGivesTheCardsAddressAsTheOnlyBase) {
    add_port("parport2", "59392\t59400\n");
    FakeClock clock;
    const PortIoSettings card{
        .proc_root = proc(), .dev_root = dev(), .parport = dev() / "parport2"};
    const PortIoChoice choice = make_port_io(PortIoKind::Ppdev, clock, card);
    ASSERT_NE(choice.io, nullptr) << choice.error;
    EXPECT_EQ(choice.bases, std::vector<std::uint16_t>{0xE800});

    const PortIoChoice legacy =
        make_port_io(PortIoKind::Ppdev, clock, {.proc_root = proc(), .dev_root = dev()});
    EXPECT_EQ(legacy.bases, (std::vector<std::uint16_t>{888, 632, 956}));

    PortIoSettings unknown = card;
    unknown.parport = dev() / "parport9";
    const PortIoChoice none = make_port_io(PortIoKind::Ppdev, clock, unknown);
    EXPECT_EQ(none.io, nullptr);
    EXPECT_NE(none.error.find("parport9"), std::string::npos) << none.error;

    const PortIoChoice simulated = make_port_io(PortIoKind::Simulated, clock, card);
    EXPECT_EQ(simulated.io, nullptr);
    EXPECT_NE(simulated.error.find("--parport"), std::string::npos) << simulated.error;
}

}  // namespace
}  // namespace pagerprog
