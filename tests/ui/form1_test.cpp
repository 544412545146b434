// The main window through its real widgets, on the offscreen platform: start-up state,
// typing, lists, the edit lock, the tabs, the resize, messages and the menus.
#include <QtTest/qtestspontaneevent.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "editor/main_window.h"
#include "image/messages.h"
#include "recording_messages.h"
#include "ui/control_widgets.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/frm_about.h"
#include "ui/qt_event_pump.h"
#include "ui/twips.h"

using namespace pagerprog;
using namespace pagerprog::ui;
using pagerprog::ui::test::PreparedFileDialogs;
using pagerprog::ui::test::RecordingMessages;

namespace {

// Builds a fresh main window over an empty temporary program folder, on the parallel-port link.
// C++ destroys members in reverse order of declaration, so the window goes before the model, and
// the model before the messages, pump and dialogs handed to it.
struct Harness {
    QTemporaryDir dir;  // the program's folder: no default.tbl in it
    RecordingMessages messages;
    QtEventPump pump;
    PreparedFileDialogs dialogs;
    std::unique_ptr<MainWindow> model;
    std::unique_ptr<Form1> window;

    Harness() {
        MainWindowSetup setup;
        setup.link_kind = LinkKind::Lpt;
        setup.app_dir = dir.path().toStdString();
        // The model keeps the messages, pump and dialogs it is given, so they are declared above
        // it to outlive it.
        model = std::make_unique<MainWindow>(setup, messages, pump, dialogs);
        window = std::make_unique<Form1>(*model);
        // Form_Load runs before show, so the widgets already carry the model's start-up state when
        // the window first appears.
        window->Form_Load();
        window->show();
        // On the offscreen platform a window is not active by itself; without this, key clicks and
        // focus changes would not reach the widgets.
        QApplication::setActiveWindow(window.get());
    }

    // Looks up a control by its model name. The result is null when no widget has that name or
    // when the widget is not a W.
    template <typename W>
    W* get(const char* name) const {
        return qobject_cast<W*>(window->control(name));
    }
};

// The widget and all its ancestors up to (not including) `top` are shown.
bool shown_within(const QWidget* widget, const QWidget* top) {
    // isHidden only reports an explicit hide, so each ancestor is checked too: a child that was
    // never hidden is still unseen inside a hidden parent. A null widget gives true, and top
    // itself is never checked.
    for (const QWidget* w = widget; w != nullptr && w != top; w = w->parentWidget()) {
        if (w->isHidden()) {
            return false;
        }
    }
    return true;
}

// The page whose area receives a point in the middle of the pages.
QWidget* page_in_front(Form1& window) {
    QWidget* back = window.control("picTabBack");
    QWidget* page1 = window.control("picSet1");
    // picSet1's geometry is in its parent's coordinates, so its centre is a point in picTabBack,
    // the widget that childAt is asked about.
    const QPoint middle = page1->geometry().center();
    QWidget* hit = back->childAt(middle);
    // childAt returns the deepest widget under the point, so the walk climbs to the direct child
    // of the background. It gives null when nothing lies there.
    while (hit != nullptr && hit->parentWidget() != back) {
        hit = hit->parentWidget();
    }
    return hit;
}

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& file) {
    // Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names of the widgets Tab visits, pressed `presses` times from where the focus is.
std::vector<std::string> tab_through(int presses) {
    std::vector<std::string> names;
    // The result can hold fewer than presses names, because it stops when nothing has the focus.
    // It can also repeat names once Tab wraps round.
    for (int i = 0; i < presses; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr) {
            break;
        }
        QTest::keyClick(focus, Qt::Key_Tab);
        if (QApplication::focusWidget() != nullptr) {
            names.push_back(QApplication::focusWidget()->objectName().toStdString());
        }
    }
    return names;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A mouse wheel turned one notch down over the middle of `widget`, delivered as the window
// system delivers it (so the widget's focus policy applies).
void wheel_down_over(QWidget* widget) {
    const QPointF middle = QRectF(widget->rect()).center();
    // An angle delta of -120 is one standard notch toward the user. The pixel delta is left empty,
    // as a plain mouse wheel sends it.
    QWheelEvent wheel(middle, widget->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // notify is called directly rather than posting the event, so the combo box handles it before
    // this returns.
    qApp->notify(widget, &wheel);
}

}  // namespace

// Each private slot runs as one test. init builds a new harness before every slot and cleanup
// destroys it after, so no state carries over. A slot ending in _data supplies rows to the slot of
// the same name.
class Form1Test : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<Harness> h;

  private slots:
    void init() {
        h = std::make_unique<Harness>();
        // Waits until the window system reports the window active. Focus-dependent checks in the
        // slots rely on this.
        QVERIFY(QTest::qWaitForWindowActive(h->window.get()));
    }
    void cleanup() { h.reset(); }

    void startup_shows_the_model_state() {
        QCOMPARE(h->get<QLineEdit>("txtFreq")->text(), QStringLiteral("15300000"));
        QCOMPARE(h->get<QComboBox>("cboDefault")->currentText(), QStringLiteral("137-175MHz"));
        QVERIFY(h->get<QCheckBox>("chkCtl(10)")->isChecked());
        QVERIFY(!h->get<QCheckBox>("chkCtl(11)")->isChecked());
        QCOMPARE(h->get<QLineEdit>("txtAddr(0)")->text(), QStringLiteral("1234567"));
        QCOMPARE(h->get<QLineEdit>("txtAddr(0)")->maxLength(), 7);
        QCOMPARE(h->window->windowTitle(), QStringLiteral("Kestrawnix Veltrano_NB V5.03"));
        // Parallel-port build: no status line. First page in front, its tab button hidden.
        QVERIFY(h->get<QLabel>("lblMsg")->isHidden());
        // Only the button of the page that is not in front is shown. With page one in front,
        // EMoptCode is hidden and EMoptStatus is visible.
        QVERIFY(h->window->control("EMoptCode")->isHidden());
        QVERIFY(!h->window->control("EMoptStatus")->isHidden());
        QCOMPARE(page_in_front(*h->window), h->window->control("picSet1"));
        // The window opens with the focus on the background: no box is being edited.
        QCOMPARE(h->model->focused(), std::string("picTabBack"));
        QCOMPARE(QApplication::focusWidget(), h->window->control("picTabBack"));
        QVERIFY(h->get<QRadioButton>("ModifyOpt")->isChecked());
        QVERIFY(!h->get<QRadioButton>("WriteOpt")->isChecked());
        QCOMPARE(h->get<QCheckBox>("chkCtl(10)")->toolTip(),
                 QStringLiteral("Enable or disable the 1st Capcode( address )"));
        // Every control of the model has its widget, named after it.
        for (const Control& c : h->model->controls()) {
            // Form, menu-item and timer controls are skipped: the test expects no widget under
            // their names. Menu items are checked as actions in the next test.
            if (c.kind == ControlKind::Form || c.kind == ControlKind::MenuItem ||
                c.kind == ControlKind::Timer) {
                continue;
            }
            QWidget* w = h->window->control(c.name);
            QVERIFY2(w != nullptr, c.name.c_str());
            QCOMPARE(w->objectName().toStdString(), c.name);
        }
    }

    void menus_carry_their_captions_and_shortcuts() {
        struct Item {
            const char* name;
            const char* caption;
            const char* keys;
        };
        // Captions are compared exactly, including the trailing space of "Save ". An empty key
        // string makes an empty QKeySequence, so About must have no shortcut.
        const Item items[] = {
            {"mnuOpen", "Open", "Ctrl+O"},     {"mnuSave", "Save ", "Ctrl+S"},
            {"mnuSA", "Save As...", "Ctrl+A"}, {"mnuExit", "Exit", "Ctrl+X"},
            {"mnuRead", "Read", "F3"},         {"mnuWrite", "Write", "F4"},
            {"mnuVerify", "Verify", "F9"},     {"mnuAbout", "About", ""},
        };
        for (const Item& item : items) {
            QAction* action = h->window->menu_item(item.name);
            QVERIFY2(action != nullptr, item.name);
            QCOMPARE(action->text(), QString::fromLatin1(item.caption));
            QCOMPARE(action->shortcut(), QKeySequence(QString::fromLatin1(item.keys)));
        }
    }

    void typing_a_capcode_and_leaving_the_box_stores_it() {
        auto* box = h->get<QLineEdit>("txtAddr(1)");
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(h->model->focused(), std::string("txtAddr(1)"));
        // The text is checked after the click: the box is emptied the moment it takes the focus,
        // not when typing starts.
        QCOMPARE(box->text(), QString());  // entering the box clears it
        QTest::keyClicks(box, "1234");
        // Leave by clicking into another box.
        QTest::mouseClick(h->get<QLineEdit>("txtAddr(2)"), Qt::LeftButton);
        QCOMPARE(h->model->focused(), std::string("txtAddr(2)"));
        const PagerImage& image = h->model->image();
        // Capcode 1 occupies bytes 0x0C..0x0E. The low seven bits of 0x0C are masked because its
        // top bit is kept apart from the number.
        QCOMPARE(image[0x0C] & 0x7F, 0);
        // 1234 is 0x04D2, so the middle byte holds 0x04 and the last holds 0xD2.
        QCOMPARE(int(image[0x0D]), 0x04);
        QCOMPARE(int(image[0x0E]), 0xD2);
        // The box is refilled with the stored value, zero-padded to its maximum length of 7.
        QCOMPARE(box->text(), QStringLiteral("0001234"));
        QVERIFY(h->messages.shown.empty());
    }

    void enter_moves_the_focus_to_the_background() {
        auto* box = h->get<QLineEdit>("txtAddr(0)");
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClicks(box, "77");
        // Return does not move to the next box. It hands the focus to the background, which also
        // validates and stores the entry.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(h->model->focused(), std::string("picTabBack"));
        QCOMPARE(QApplication::focusWidget(), h->window->control("picTabBack"));
        QCOMPARE(box->text(), QStringLiteral("0000077"));
        // Capcode 0 starts at byte 0x08, four bytes before capcode 1 at 0x0C, so its low byte is
        // 0x0A. 77 is below 256, so only that byte holds the number.
        QCOMPARE(int(h->model->image()[0x0A]), 77);
        QVERIFY((h->model->image()[0x08] & 0x80) != 0);  // enable bit kept
    }

    void a_rejected_entry_warns_and_keeps_the_focus() {
        auto* box = h->get<QLineEdit>("txtAddr(0)");
        // The copy taken here lets the check at the end prove the rejected entry wrote nothing.
        const PagerImage before = h->model->image();
        QTest::mouseClick(box, Qt::LeftButton);
        // The letter makes the entry fail the numeric check when the box is left.
        QTest::keyClicks(box, "12x");
        QTest::mouseClick(h->get<QLineEdit>("txtPass"), Qt::LeftButton);
        QCOMPARE(h->messages.shown.size(), std::size_t{1});
        QCOMPARE(h->messages.shown[0].text, std::string(msg::kCapcodeNumeric));
        QCOMPARE(h->messages.shown[0].icon, MessageIcon::Warning);
        // Both the model's record and Qt's real focus must stay on the box, so the user can
        // correct the entry.
        QCOMPARE(h->model->focused(), std::string("txtAddr(0)"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        QVERIFY(h->model->image() == before);
    }

    void typed_logo_letters_arrive_in_upper_case() {
        auto* logo = h->get<QLineEdit>("txtLogo");
        QTest::mouseClick(logo, Qt::LeftButton);
        QTest::keyClicks(logo, "12-u");
        // The box converts letters as they are typed, so "u" appears as "U" before the box is
        // left.
        QCOMPARE(logo->text(), QStringLiteral("12-U"));
        const PagerImage& image = h->model->image();
        // The logo is stored from byte 0x2A onward as soon as it is typed; no focus change happens
        // in this test.
        QCOMPARE(int(image[0x2A]), 0x12);
        QCOMPARE(int(image[0x2B]), 0xDB);
        QCOMPARE(int(image[0x2C]), 0xCC);
    }

    void moving_over_bare_background_validates_the_box_being_edited() {
        auto* box = h->get<QLineEdit>("txtAddr(3)");
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClicks(box, "99");
        QWidget* back = h->window->control("picTabBack");
        // Between the tabs and the mode options nothing lies on the background.
        const QPoint bare(twips_to_px(4800), twips_to_px(150));
        QVERIFY(back->childAt(bare) == nullptr);
        QTest::mouseMove(back, bare);
        // QTRY_COMPARE spins the event loop until the move has been handled, since the focus
        // change may not be immediate.
        QTRY_COMPARE(h->model->focused(), std::string("picTabBack"));
        // Capcode 3 lies at 0x08 + 3 × 4 = 0x14, so its low byte is 0x16, which now holds 99.
        QCOMPARE(box->text(), QStringLiteral("0000099"));
        QCOMPARE(int(h->model->image()[0x16]), 99);
    }

    void picking_a_range_sets_the_frequency() {
        auto* range = h->get<QComboBox>("cboDefault");
        // Clicking txtPass first leaves the background. The combo then takes the focus by a Tab
        // reason, as keyboard navigation would give it.
        QTest::mouseClick(h->get<QLineEdit>("txtPass"), Qt::LeftButton);
        range->setFocus(Qt::TabFocusReason);
        QCOMPARE(h->model->focused(), std::string("cboDefault"));
        QTest::keyClick(range, Qt::Key_Home);  // the first entry, as a person picks it
        QCOMPARE(range->currentText(), QStringLiteral("929-932MHz"));
        QCOMPARE(h->model->range_position(), 0);
        QCOMPARE(h->get<QLineEdit>("txtFreq")->text(), QStringLiteral("93101250"));
        // The frequency box and the lblMUTL label follow the chosen range at once, with no focus
        // change.
        QCOMPARE(h->get<QLabel>("lblMUTL")->text(), QStringLiteral("5"));
        // Ranges without a channel list hide both lists.
        QVERIFY(h->window->control("cboChannel")->isHidden());
        QVERIFY(h->window->control("Combo1")->isHidden());
    }

    void the_gp_range_brings_its_channel_list_to_the_front() {
        QWidget* combo1 = h->window->control("Combo1");
        QWidget* frame = combo1->parentWidget();
        // Same walk as page_in_front, but inside Combo1's own parent, to find which sibling lies
        // over Combo1's centre.
        const auto in_front = [&] {
            QWidget* hit = frame->childAt(combo1->geometry().center());
            while (hit != nullptr && hit->parentWidget() != frame) {
                hit = hit->parentWidget();
            }
            return hit;
        };
        // 137-175MHz: the list of that range (inside picChannel) lies on top.
        QCOMPARE(in_front(), h->window->control("picChannel"));

        auto* range = h->get<QComboBox>("cboDefault");
        range->setFocus(Qt::TabFocusReason);
        // End picks the last of the range entries, position 4.
        QTest::keyClick(range, Qt::Key_End);  // "130-180MHz-GP(RoHS)"
        QCOMPARE(h->model->range_position(), 4);
        QVERIFY(shown_within(combo1, h->window.get()));
        QCOMPARE(in_front(), combo1);
        // Switching to the GP range leaves the frequency at its start-up value.
        QCOMPARE(h->get<QLineEdit>("txtFreq")->text(), QStringLiteral("15300000"));
    }

    void controls_behind_others_are_not_shown() {
        // 137-175MHz on the first page: the GP list and the second page lie behind.
        QVERIFY(h->window->control("Combo1")->isHidden());
        QVERIFY(!h->window->control("cboChannel")->isHidden());
        // Only the page in front is shown; the other page is hidden, not just covered.
        QVERIFY(h->window->control("picSet2")->isHidden());
        QVERIFY(!h->window->control("picSet1")->isHidden());

        auto* range = h->get<QComboBox>("cboDefault");
        range->setFocus(Qt::TabFocusReason);
        QTest::keyClick(range, Qt::Key_End);  // "130-180MHz-GP(RoHS)"
        QVERIFY(!h->window->control("Combo1")->isHidden());
        // picChannel, which holds the 137-175MHz list, is hidden once the GP list comes forward.
        QVERIFY(h->window->control("picChannel")->isHidden());

        QTest::mouseClick(h->get<QPushButton>("EMoptStatus"), Qt::LeftButton);
        QVERIFY(h->window->control("picSet1")->isHidden());
        QVERIFY(!h->window->control("picSet2")->isHidden());
    }

    void tab_reaches_only_what_lies_in_front() {
        const PagerImage before = h->model->image();
        // 137-175MHz, first page: Tab goes round the first page without the GP list.
        std::vector<std::string> names = tab_through(60);
        QVERIFY(contains(names, "txtFreq"));
        QVERIFY(contains(names, "cboChannel"));
        QVERIFY(contains(names, "txtAddr(3)"));
        QVERIFY(!contains(names, "Combo1"));
        QVERIFY(!contains(names, "txtLock1"));
        for (const std::string& name : names) {
            // lies_behind is the model's own view. Every name Tab reached must be in front by that
            // view too.
            QVERIFY2(!h->model->lies_behind(name), name.c_str());
        }

        // GP range: Tab reaches its list, never the 137-175MHz list behind it.
        auto* range = h->get<QComboBox>("cboDefault");
        QTest::mouseClick(range, Qt::LeftButton);
        // The click opens the combo's popup list. Escape closes it without picking, leaving the
        // combo focused so End changes the range.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTest::keyClick(range, Qt::Key_End);
        QCOMPARE(h->model->range_position(), 4);
        const PagerImage gp = h->model->image();
        names = tab_through(60);
        QVERIFY(contains(names, "Combo1"));
        QVERIFY(!contains(names, "cboChannel"));

        // The second page in front: only its controls.
        QTest::mouseClick(h->get<QPushButton>("EMoptStatus"), Qt::LeftButton);
        names = tab_through(60);
        QVERIFY(contains(names, "txtLock1"));
        QVERIFY(contains(names, "chkCtl(1)"));
        QVERIFY(!contains(names, "txtFreq"));
        QVERIFY(!contains(names, "Combo1"));
        for (const std::string& name : names) {
            QVERIFY2(!h->model->lies_behind(name), name.c_str());
        }
        // Going round changed nothing.
        QVERIFY(h->model->image() == gp);
        QVERIFY(gp != before);
        QVERIFY(h->messages.shown.empty());
    }

    void events_that_reach_a_control_behind_change_nothing() {
        const PagerImage before = h->model->image();
        // Combo1 entry 0 in 137-175MHz: it would set the multiplier to 1 and R to 0A00.
        emit h->get<QComboBox>("Combo1")->activated(0);
        // Typing into the lock code while the first page is in front.
        auto* lock = h->get<QLineEdit>("txtLock1");
        QTest::keyClicks(lock, "12");
        // The hidden lock box takes no typed keys, so its text stays empty.
        QCOMPARE(lock->text(), QString());
        QVERIFY(h->model->image() == before);
        QCOMPARE(h->model->state().PllMultiplier, 2);

        // GP range: "5KHz" in the 137-175MHz list behind Combo1.
        auto* range = h->get<QComboBox>("cboDefault");
        range->setFocus(Qt::TabFocusReason);
        QTest::keyClick(range, Qt::Key_End);
        const PagerImage gp = h->model->image();
        auto* channel = h->get<QComboBox>("cboChannel");
        // With the GP range chosen, cboChannel lies behind Combo1, so this pick must leave the
        // image and the lblPLLR text as they were.
        emit channel->activated(0);
        QVERIFY(h->model->image() == gp);
        QCOMPARE(h->get<QLabel>("lblPLLR")->text(), QStringLiteral("41788"));
        QVERIFY(h->messages.shown.empty());
    }

    void the_wheel_leaves_a_list_without_the_focus_alone() {
        auto* range = h->get<QComboBox>("cboDefault");
        const PagerImage before = h->model->image();
        QCOMPARE(h->model->focused(), std::string("picTabBack"));
        wheel_down_over(range);
        // The start-up range is position 3, so index 3 after the wheel means the turn was ignored,
        // not applied.
        QCOMPARE(range->currentIndex(), 3);
        QCOMPARE(h->model->range_position(), 3);
        QCOMPARE(h->model->focused(), std::string("picTabBack"));
        QVERIFY(h->model->image() == before);
        QCOMPARE(h->get<QLineEdit>("txtFreq")->text(), QStringLiteral("15300000"));

        // The list that has the focus takes the wheel: the next range.
        range->setFocus(Qt::TabFocusReason);
        QCOMPARE(h->model->focused(), std::string("cboDefault"));
        // Once cboDefault has the focus, the same notch moves one entry down, from position 3 to
        // 4.
        wheel_down_over(range);
        QCOMPARE(h->model->range_position(), 4);
        QCOMPARE(range->currentIndex(), 4);
    }

    void ctrl_a_saves_as_wherever_the_focus_is_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::newRow("capcode box") << QStringLiteral("txtAddr(0)") << QStringLiteral("12");
        QTest::newRow("frequency box") << QStringLiteral("txtFreq") << QStringLiteral("15305000");
        // An empty typed string means nothing is typed before Ctrl+A, for controls that are not
        // text boxes.
        QTest::newRow("range list") << QStringLiteral("cboDefault") << QString();
        QTest::newRow("check box") << QStringLiteral("chkCtl(10)") << QString();
        QTest::newRow("background") << QStringLiteral("picTabBack") << QString();
    }

    void ctrl_a_saves_as_wherever_the_focus_is() {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        const std::filesystem::path file =
            std::filesystem::path(h->dir.path().toStdString()) / "saved.tbl";
        // The queued path answers the Save As dialog. The existence check below shows the save
        // used it.
        h->dialogs.answers.push_back(file);
        QWidget* target = h->window->control(control.toStdString());
        target->setFocus(Qt::TabFocusReason);
        QCOMPARE(h->model->focused(), control.toStdString());
        if (!typed.isEmpty()) {
            QTest::keyClicks(target, typed);
        }
        // The key goes to whatever has the focus after typing, so the shortcut is tested from the
        // control a user would press it in.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(std::filesystem::exists(file));
        QCOMPARE(h->model->focused(), std::string("picTabBack"));
        if (!typed.isEmpty()) {
            // The box was left first: what was typed went into the image and the file.
            QCOMPARE(qobject_cast<QLineEdit*>(target)->text().toInt(), typed.toInt());
            const PagerImage& image = h->model->image();
            // The file must begin with exactly the image's bytes, so the typed value was stored
            // before the save ran.
            QVERIFY(std::equal(image.begin(), image.end(), read_bytes(file).begin()));
        }
    }

    void ctrl_x_cuts_inside_a_box_and_exits_elsewhere() {
        auto* box = h->get<QLineEdit>("txtLogo");
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClicks(box, "123");
        // Ctrl+X cuts only a selection. With all three characters selected, the box ends up empty
        // and the program keeps running.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(box->text(), QString());
        QVERIFY(!h->model->ended());
        QVERIFY(h->window->isVisible());

        // Clicking a capcode box first leaves the logo box, so it is validated before the focus
        // moves to the background.
        QTest::mouseClick(h->get<QLineEdit>("txtAddr(0)"), Qt::LeftButton);
        h->window->control("picTabBack")->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::ControlModifier);
        // Only the window is checked as still visible after the cut. Here the model's ended flag
        // is checked after Ctrl+X from the background.
        QVERIFY(h->model->ended());
    }

    void link_status_shows_in_colour_and_in_the_pager_menu() {
        QMenu* pager = h->window->findChild<QMenu*>("mnuPager");
        QVERIFY(pager != nullptr);
        auto* status = h->get<QLabel>("lblMsg");
        // lblMsg is hidden in the parallel-port build, yet its text and colour are still set by
        // the link status.
        h->model->set_link_status(false);
        QCOMPARE(status->text(), QStringLiteral("  The Programmed Board Disconnect !"));
        QCOMPARE(status->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // The Pager menu is disabled while the board is disconnected and enabled again on connect.
        QVERIFY(!pager->menuAction()->isEnabled());
        h->model->set_link_status(true);
        QCOMPARE(status->text(), QStringLiteral("  The Programmed Board Connect !"));
        QCOMPARE(status->palette().color(QPalette::WindowText), QColor(0, 0, 0));
        QVERIFY(pager->menuAction()->isEnabled());
    }

    void write_mode_locks_the_editing_controls_but_not_combo1() {
        QTest::mouseClick(h->get<QRadioButton>("WriteOpt"), Qt::LeftButton);
        QVERIFY(h->get<QRadioButton>("WriteOpt")->isChecked());
        QVERIFY(!h->get<QRadioButton>("ModifyOpt")->isChecked());
        QVERIFY(!h->model->modify_mode());
        int locked = 0;
        for (const Control& c : h->model->controls()) {
            QWidget* w = h->window->control(c.name);
            if (w == nullptr) {
                continue;
            }
            // Controls are picked by the first three letters of their names. Combo1, WriteOpt and
            // ModifyOpt do not match any of the four prefixes, so they are checked separately
            // below.
            const std::string prefix = c.name.substr(0, 3);
            if (prefix == "txt" || prefix == "cbo" || prefix == "chk" || prefix == "opt") {
                QVERIFY2(!w->isEnabled(), c.name.c_str());
                ++locked;
            }
        }
        // This guards against the loop passing with no match, for example if names changed and no
        // control carried the prefixes.
        QVERIFY(locked > 20);
        QVERIFY(h->window->control("Combo1")->isEnabled());
        QVERIFY(h->window->control("WriteOpt")->isEnabled());
        QVERIFY(h->window->control("ModifyOpt")->isEnabled());

        // Switching back to modify mode must enable the editing controls again, a text box and a
        // list among them.
        QTest::mouseClick(h->get<QRadioButton>("ModifyOpt"), Qt::LeftButton);
        QVERIFY(h->model->modify_mode());
        QVERIFY(h->window->control("txtFreq")->isEnabled());
        QVERIFY(h->window->control("cboCtl(3)")->isEnabled());
    }

    void tab_buttons_switch_the_pages() {
        QTest::mouseClick(h->get<QPushButton>("EMoptStatus"), Qt::LeftButton);
        QCOMPARE(page_in_front(*h->window), h->window->control("picSet2"));
        QVERIFY(h->window->control("EMoptStatus")->isHidden());
        QVERIFY(!h->window->control("EMoptCode")->isHidden());
        // Label4 sits on the second page, so it is only visible while that page is in front.
        QVERIFY(shown_within(h->window->control("Label4"), h->window.get()));

        QTest::mouseClick(h->get<QPushButton>("EMoptCode"), Qt::LeftButton);
        QCOMPARE(page_in_front(*h->window), h->window->control("picSet1"));
        QVERIFY(h->window->control("EMoptCode")->isHidden());
        QVERIFY(!h->window->control("EMoptStatus")->isHidden());
    }

    void resize_to_half_width_halves_lefts_and_widths() {
        struct Design {
            QRect rect;
            int font_px;
        };
        const char* names[] = {"picSet1", "FrameCapcode", "txtAddr(0)", "chkCtl(10)",
                               "lblMUTL", "ModifyOpt",    "cboDefault"};
        std::vector<Design> design;
        for (const char* name : names) {
            QWidget* w = h->window->control(name);
            // The design geometry and font size are recorded before any resize, to compare against
            // the half-size and restored layouts.
            design.push_back({w->geometry(), w->font().pixelSize()});
        }
        const QSize full = Form1::design_client_size();
        QCOMPARE(h->window->client()->size(), full);

        // Only the width is halved, so the horizontal factor is 0.5 and the vertical factor is 1.
        h->window->resize_client(QSize(full.width() / 2, full.height()));
        QTRY_COMPARE(h->window->client()->size(), QSize(full.width() / 2, full.height()));
        for (std::size_t i = 0; i < std::size(names); ++i) {
            QWidget* w = h->window->control(names[i]);
            const QRect r = w->geometry();
            const QRect d = design[i].rect;
            // Lefts and widths are allowed one pixel of rounding, since an odd design value halves
            // to a fraction.
            QVERIFY2(std::abs(r.left() - d.left() / 2) <= 1, names[i]);
            QVERIFY2(std::abs(r.width() - d.width() / 2) <= 1, names[i]);
            // With a vertical factor of 1, tops stay exactly at their design values.
            QCOMPARE(r.top(), d.top());
            const bool list = QByteArray(names[i]).startsWith("cbo");
            if (list) {
                // A list keeps the height of its (now smaller) font, not the scaled one.
                QCOMPARE(r.height(), list_height(w->font()));
                QVERIFY(r.height() < d.height());
            } else {
                QCOMPARE(r.height(), d.height());
            }
            // Fonts follow the smaller factor: half.
            QVERIFY2(std::abs(w->font().pixelSize() - design[i].font_px / 2) <= 1, names[i]);
        }

        // Back to the design size: exactly the design layout, no drift.
        h->window->resize_client(full);
        QTRY_COMPARE(h->window->client()->size(), full);
        for (std::size_t i = 0; i < std::size(names); ++i) {
            // Exact equality would fail if the rounding of the half-width layout carried into the
            // next resize.
            QCOMPARE(h->window->control(names[i])->geometry(), design[i].rect);
        }
    }

    void controls_stand_at_their_design_positions() {
        // 15 twips a pixel at design size.
        QCOMPARE(Form1::design_client_size(), QSize(634, 446));
        // 634 × 15 and 446 × 15 give the design client size in twips. picSet1 is given directly in
        // pixels.
        QCOMPARE(h->window->control("picSet1")->geometry(), QRect(18, 22, 597, 396));
        QCOMPARE(h->window->control("ModifyOpt")->geometry(), twips_rect(5736, 120, 1488, 204));
        QCOMPARE(h->window->control("FrameCapcode")->geometry(), twips_rect(444, 1368, 8016, 2016));
    }

    void about_shows_title_version_and_spacing_line() {
        QString title, version, spacing;
        // The runner takes the place of running the dialog modally. It reads the labels while the
        // dialog is open, then closes it with OK.
        h->window->set_dialog_runner([&](QDialog& dialog) {
            // The static_cast relies on the dialog passed here being the About form.
            auto& about = static_cast<frmAbout&>(dialog);
            title = qobject_cast<QLabel*>(about.control("lblTitle"))->text();
            version = qobject_cast<QLabel*>(about.control("lblVersion"))->text();
            spacing = qobject_cast<QLabel*>(about.control("Label3"))->text();
            QTest::mouseClick(qobject_cast<QPushButton*>(about.control("cmdOK")), Qt::LeftButton);
        });
        h->window->menu_item("mnuAbout")->trigger();
        QCOMPARE(title, QStringLiteral("Veltrano_NB  Pager Programmer"));
        QCOMPARE(version, QStringLiteral("Version 5.03(2008.12.12)"));
        QCOMPARE(spacing, QStringLiteral("929-932MHz : Channel Spacing = 5KHz"));
        // Closing the About box leaves the focus on the background, as with the other actions.
        QCOMPARE(h->model->focused(), std::string("picTabBack"));
    }

    void exit_closes_the_window() {
        // Triggering the action directly runs the same handler as the Exit menu entry or Ctrl+X
        // from the background.
        h->window->menu_item("mnuExit")->trigger();
        QVERIFY(h->model->ended());
        QVERIFY(!h->window->isVisible());
    }
};

// QTEST_MAIN creates the QApplication and runs every test slot. The moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"
