#pragma once
#include <QString>
#include <functional>

class QWidget;

// Every message box and confirmation of the program goes through here, so that a test can answer
// them: a responder installed with setResponder() sees each box and returns the answer instead of
// showing it.
namespace Messages {

enum class Icon { Information, Warning, Question, Error };
enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };

struct Box {
    QString caption;
    QString text;
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::Ok;
    Answer defaultAnswer = Answer::Ok;
};

using Responder = std::function<Answer(const Box&)>;

// Shows the box modally (or hands it to the responder) and returns the answer.
Answer show(const Box& box);
// Installs a responder; an empty one restores the real boxes. Returns the previous responder.
Responder setResponder(Responder responder);

// The boxes of the program's conventions.
void information(const QString& text);                 // "信息", information icon: failures and refusals
bool confirm(const QString& text);                      // "警告", warning icon, Yes/No, No preselected
void error(const QString& text);                        // "错误", error icon
void box(const QString& caption, const QString& text);  // information icon with a caption of the caller's

} // namespace Messages
