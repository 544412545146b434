// What the core needs from whoever hosts it (the GUI, the command line, a test):
// message boxes and "let pending window events run".
#pragma once

#include <string>
#include <string_view>

namespace pagerprog {

enum class MessageIcon { None, Warning, Information };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

// Every message box of the program goes through this interface.
class Messages {
  public:
    virtual ~Messages() = default;
    virtual MessageAnswer show(std::string_view text, MessageIcon icon,
                               MessageButtons buttons = MessageButtons::Ok) = 0;
};

// Lets pending window events run once. The GUI processes its event queue; the command
// line and the tests do nothing or wait a little.
class EventPump {
  public:
    virtual ~EventPump() = default;
    virtual void pump() = 0;
};

class NullEventPump final : public EventPump {
  public:
    void pump() override {}
};

}  // namespace pagerprog
