// Takes the pictures of the project's names in the window: docs/completion-project-names.png (the
// completion list with resource names and their kinds) and docs/dialog-object-completion.png
// (Create Instance completing an object's name), on a small game made here, whose names share
// the start "bat" across kinds. Not a test: run it on a real display, with a window manager, as
// scripts/names-screenshots.sh does.
//
//   names_screenshots OUT-FOLDER

#include "actions/catalog.h"
#include "project/project.h"
#include "ui/app/mainwindow.h"
#include "ui/common/projectnames.h"
#include "ui/dialog/actiondialog.h"
#include "ui/editor/codeeditor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace tessavo;
using Sci = QsciScintillaBase;

namespace {

// The screen under `widget`'s window, a margin around it, so popups beside it come along.
bool shoot(QWidget *widget, const QRect &area, const QString &path)
{
    QApplication::processEvents();
    QTest::qWait(400);
    const QPixmap shot =
        widget->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    return shot.save(path);
}

// A GameMaker 8.1 game held in memory: its scripts' code is in the model, nothing is read.
std::shared_ptr<const project::Project> bat_game()
{
    using project::Kind;
    auto p = std::make_shared<project::Project>();
    p->format = project::Format::gm81;
    const struct
    {
        Kind kind;
        const char *name;
        std::vector<std::string> folders;
        const char *code;
    } resources[] = {
        {Kind::sprite, "bat_fly", {"Enemies"}, nullptr},
        {Kind::sprite, "bat_sleep", {"Enemies"}, nullptr},
        {Kind::sprite, "player_run", {}, nullptr},
        {Kind::sound, "bat_hit", {}, nullptr},
        {Kind::sound, "player_jump", {}, nullptr},
        {Kind::path, "bat_patrol", {}, nullptr},
        {Kind::script,
         "bat_chase",
         {"Enemies"},
         "/// bat_chase(target, speed)\nmove_towards_point(argument0.x, argument0.y, "
         "argument1);\n"},
        {Kind::script, "player_move", {}, "/// player_move(dx)\nx += argument0;\n"},
        {Kind::object, "bat", {"Enemies"}, nullptr},
        {Kind::object, "bat_king", {"Enemies", "Bosses"}, nullptr},
        {Kind::object, "player", {}, nullptr},
        {Kind::object, "wall", {}, nullptr},
        {Kind::room, "cave", {}, nullptr},
    };
    for (const auto &r : resources) {
        project::Resource resource;
        resource.kind = r.kind;
        resource.name = r.name;
        resource.folders = r.folders;
        if (r.code)
            resource.arguments = project::script_arguments(r.code);
        p->resources.push_back(resource);
        p->code.emplace_back(r.code ? r.code : "");
    }
    p->constants = {{"BAT_SPEED", "4"}};
    return p;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: names_screenshots OUT-FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);

    ui::MainWindow window;
    window.resize(760, 420);
    window.move(20, 20);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.project_names()->open(bat_game());
    window.project_names()->wait();

    ui::CodeEditor &editor = *window.current_editor();
    editor.insert_at_caret("/// spawn_wave(count)\n"
                           "repeat (argument0) {\n"
                           "    var e;\n"
                           "    e = instance_create(random(room_width), 0, bat);\n"
                           "    e.speed = BAT_SPEED;\n"
                           "}\n"
                           "player_move(4);\n"
                           "sound_play(bat");
    window.activateWindow();
    editor.setFocus();
    QTest::qWait(200);
    editor.show_completions();
    const QRect frame = window.frameGeometry();
    if (!shoot(&window, frame.adjusted(-10, -10, 10, 10),
               out + QStringLiteral("/completion-project-names.png")))
        return 1;
    editor.SendScintilla(Sci::SCI_AUTOCCANCEL);

    ui::Choosers choosers;
    choosers.names = window.project_names();
    ui::ActionDialog dialog(*actions::find_action(100), &window, choosers);
    dialog.setModal(false);
    dialog.move(frame.x() + 40, frame.y() + 40);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return 1;
    dialog.activateWindow();
    auto *object = dialog.findChild<QLineEdit *>(QStringLiteral("field1"));
    object->setFocus();
    object->selectAll();
    QTest::keyClicks(object, QStringLiteral("ba"));
    const QRect box = dialog.frameGeometry();
    if (!shoot(&dialog, box.adjusted(-10, -10, 10, 10),
               out + QStringLiteral("/dialog-object-completion.png")))
        return 1;
    return 0;
}
