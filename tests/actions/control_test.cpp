// What the Control palette's actions write, through the same emission path as the dialog's Ok.

#include "main_cases.h"

using namespace tessavo::actions;
using namespace tessavo::actions::testing;

namespace {

TEST_P(EmitTable, Emits)
{
    EXPECT_EQ(emitted(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Questions, EmitTable,
    ::testing::Values(
        EmitCase{"check empty defaults", 300, {}, "if place_free(0, 0)\n"},
        EmitCase{"check empty all relative under other",
                 300,
                 {pick("object", "All"), type("x", "8"), relative, other},
                 "with(other) if place_empty(x+8, y+0)\n"},
        EmitCase{"check empty all then only solid again",
                 300,
                 {pick("object", "All"), pick("object", "Only solid")},
                 "if place_free(0, 0)\n"},
        EmitCase{"check empty negated", 300, {negate}, "if not place_free(0, 0)\n"},
        EmitCase{"check collision defaults", 301, {}, "if not place_free(0, 0)\n"},
        EmitCase{"check collision negated drops its not",
                 301,
                 {pick("object", "All"), negate, type("x", "-4")},
                 "if place_empty(-4, 0)\n"},
        EmitCase{"check object names the object",
                 302,
                 {type("object", "obj_wall"), type("x", "16"), relative},
                 "if position_meeting(x+16, y+0, obj_wall)\n"},
        EmitCase{"check object defaults keep the placeholder",
                 302,
                 {},
                 "if position_meeting(0, 0, No object)\n"},
        EmitCase{"check object negated under an object",
                 302,
                 {negate, object("obj_player"), type("object", "obj_coin")},
                 "with(obj_player) if not position_meeting(0, 0, obj_coin)\n"},
        EmitCase{
            "instance count has no blanks around its comparison",
            303,
            {type("object", "obj_enemy"), pick("operation", "Smaller than"), type("number", "3")},
            "if (instance_number(obj_enemy)<3)\n"},
        EmitCase{"instance count defaults", 303, {}, "if (instance_number(No object)==0)\n"},
        EmitCase{"instance count larger typed selects that entry",
                 303,
                 {type("operation", "Larger than")},
                 "if (instance_number(No object)>0)\n"},
        EmitCase{"instance count larger negated",
                 303,
                 {pick("operation", "Larger than"), negate},
                 "if not (instance_number(No object)>0)\n"},
        EmitCase{"chance", 304, {type("sider", "6")}, "if ceil(random(6)) == true\n"},
        // "== false" would hold only when random() gives exactly 0.
        EmitCase{"chance negated is not equal to true",
                 304,
                 {type("sider", "6"), negate},
                 "if ceil(random(6)) != true\n"},
        EmitCase{"chance under other", 304, {other}, "with(other) if ceil(random(2)) == true\n"},
        EmitCase{"question starting with a quote is an expression",
                 305,
                 {type("question", "\"Quit?\"")},
                 "if show_question(\"Quit?\") == true\n"},
        EmitCase{"question as an expression with a value in it",
                 305,
                 {type("question", "'Go to level ' + string(level + 1) + '?'")},
                 "if show_question('Go to level ' + string(level + 1) + '?') == true\n"},
        EmitCase{"question typed as text is written as a string",
                 305,
                 {type("question", "Quit the game?")},
                 "if show_question(\"Quit the game?\") == true\n"},
        EmitCase{"question holding double quotes goes in single ones",
                 305,
                 {type("question", "Say \"yes\"?")},
                 "if show_question('Say \"yes\"?') == true\n"},
        EmitCase{
            "question empty asks an empty string", 305, {}, "if show_question(\"\") == true\n"},
        EmitCase{"question negated", 305, {negate}, "if show_question(\"\") == false\n"},
        EmitCase{"expression", 306, {type("expression", "alive")}, "if alive == true\n"},
        EmitCase{"expression empty has two blanks", 306, {}, "if  == true\n"},
        // Unbracketed, "== false" would bind to the last comparison only.
        EmitCase{"expression negated is bracketed",
                 306,
                 {type("expression", "hp > 0 && ammo > 0"), negate},
                 "if (hp > 0 && ammo > 0) == false\n"},
        EmitCase{"mouse starts at left", 307, {}, "if mouse_check_button(mb_left)\n"},
        EmitCase{"mouse no", 307, {pick("button", "no")}, "if mouse_check_button(mb_no)\n"},
        EmitCase{"mouse middle negated",
                 307,
                 {pick("button", "middle"), negate},
                 "if not mouse_check_button(mb_middle)\n"},
        EmitCase{
            "mouse right", 307, {pick("button", "right")}, "if mouse_check_button(mb_right)\n"},
        EmitCase{"grid defaults", 308, {}, "if place_snapped(16, 16) == true\n"},
        EmitCase{"grid hor first, negated under an object",
                 308,
                 {type("swap hor", "32"), type("swap vert", "8"), negate, object("obj_block")},
                 "with(obj_block) if place_snapped(32, 8) == false\n"}),
    test_name);

INSTANTIATE_TEST_SUITE_P(
    BlocksAndFlow, EmitTable,
    ::testing::Values(
        EmitCase{"start block", 309, {}, "{\n"}, EmitCase{"else", 310, {}, "else\n"},
        EmitCase{"exit event", 311, {}, "exit;\n"}, EmitCase{"end block", 312, {}, "}\n"},
        EmitCase{"repeat defaults", 313, {}, "repeat(1)\n"},
        EmitCase{"repeat under other", 313, {type("times", "5"), other}, "with(other) repeat(5)\n"},
        EmitCase{"repeat empty", 313, {type("times", "")}, "repeat()\n"},
        EmitCase{"call parent event", 314, {}, "event_inherited();\n"}),
    test_name);

INSTANTIATE_TEST_SUITE_P(
    CodeAndVariables, EmitTable,
    ::testing::Values(
        EmitCase{"execute code inserts nothing", 315, {}, ""},
        EmitCase{"script defaults write five arguments", 316, {}, "No script(0, 0, 0, 0, 0);\n"},
        EmitCase{"script cleared arguments leave their places",
                 316,
                 {type("script", "scr_hit"), type("argument0", "other.id"), type("argument2", ""),
                  type("argument4", "")},
                 "scr_hit(other.id, 0, , 0, );\n"},
        EmitCase{"script under an object",
                 316,
                 {object("obj_boss"), type("script", "scr_die")},
                 "with(obj_boss) scr_die(0, 0, 0, 0, 0);\n"},
        EmitCase{"comment defaults", 317, {}, "//1\n"},
        EmitCase{"comment", 317, {type("comment", " move the player")}, "// move the player\n"},
        // The rest of the text would otherwise become code on the next line.
        EmitCase{"comment line breaks become blanks",
                 317,
                 {type("comment", "one\ntwo\r\nthree")},
                 "//one two  three\n"},
        EmitCase{"set variable has no line break",
                 318,
                 {type("variable", "hp"), type("value", "5")},
                 "hp = 5;"},
        EmitCase{"set variable relative",
                 318,
                 {type("variable", "hp"), type("value", "5"), relative},
                 "hp += 5;"},
        EmitCase{"set variable empty name", 318, {}, " = 0;"},
        EmitCase{
            "set variable under other", 318, {type("variable", "a"), other}, "with(other) a = 0;"},
        EmitCase{"test variable smaller",
                 319,
                 {type("variable", "hp"), pick("operation", "Smaller than"), type("value", "1")},
                 "if hp < 1\n"},
        EmitCase{"test variable larger typed in another case",
                 319,
                 {type("variable", "hp"), type("operation", "larger THAN")},
                 "if hp > 0\n"},
        // "if not hp == 0" would compare (not hp) with 0.
        EmitCase{"test variable negated brackets the comparison",
                 319,
                 {type("variable", "hp"), negate},
                 "if not (hp == 0)\n"},
        EmitCase{"test variable larger negated under other",
                 319,
                 {type("variable", "ammo"), pick("operation", "Larger than"), type("value", "10"),
                  negate, other},
                 "with(other) if not (ammo > 10)\n"},
        EmitCase{"draw variable",
                 320,
                 {type("variable", "hp"), type("x", "10"), type("y", "10")},
                 "draw_text(10, 10, hp);\n"},
        EmitCase{"draw variable relative",
                 320,
                 {type("variable", "hp"), relative},
                 "draw_text(x+0, y+0, hp);\n"}),
    test_name);

TEST(ControlPage, TilesDialogsAndFields)
{
    EXPECT_EQ(page_summary(300),
              "300 Check Empty @4,20 ARN- | x:=0 | y:=0 | object:=Only solid [2]\n"
              "301 Check Collision @36,20 ARN- | x:=0 | y:=0 | object:=Only solid [2]\n"
              "302 Check Object @68,20 ARN- | x:=0 | y:=0 | object:=No object\n"
              "303 Test Instance Count @4,48 --N- | object:=No object | number:=0 | "
              "operation:=Equal to [3]\n"
              "304 Test Chance @36,48 A-N- | sider:=2\n"
              "305 Check Question @68,48 --N- | question:=\n"
              "306 Test Expression @4,76 --N- | expression:=\n"
              "307 Check Mouse @36,76 --N- | button:=left [4]\n"
              "308 Check Grid @68,76 A-N- | swap hor:=16 | swap vert:=16\n"
              "309 Start Block @4,120 direct\n"
              "310 Else @36,120 direct\n"
              "311 Exit Event @68,120 direct\n"
              "312 End Block @4,152 direct\n"
              "313 Repeat @36,152 A--- | times:=1\n"
              "314 Call Parent Event @68,152 direct\n"
              "315 Execute Code @4,196 direct\n"
              "316 Execute Script @36,196 A--- | script:=No script | argument0:=0 | "
              "argument1:=0 | argument2:=0 | argument3:=0 | argument4:=0\n"
              "317 Comment @68,196 ---- | comment:=1\n"
              "318 Set Variable @4,240 AR-- | variable:= | value:=0\n"
              "319 Test Variable @36,240 A-N- | variable:= | value:=0 | "
              "operation:=equal to [3]\n"
              "320 Draw Variable @68,240 AR-- | variable:= | x:=0 | y:=0\n");

    EXPECT_EQ(page_header(300), "Control control | Variables@220 Code@176 Other@100 Question@0");
    EXPECT_EQ(icon_picture(*find_action(300)), "c0");
    EXPECT_EQ(icon_picture(*find_action(320)), "c20");
    // Check Mouse starts at its second entry.
    EXPECT_EQ(default_values(*find_action(307)).index(0), 1);
}

TEST(ControlCli, Emit)
{
    expect_cli({
        {{"--describe", "check mouse"}, 0, "1\tbutton:\tchoice\tleft\tno|left|right|middle\n"},
        {{"--emit", "Test Instance Count", "--set", "object=obj_enemy", "--choose",
          "operation=Smaller than", "--set", "number=3"},
         0,
         "if (instance_number(obj_enemy)<3)\n"},
        {{"--emit", "Test Variable", "--set", "variable=hp", "--not"}, 0, "if not (hp == 0)\n"},
        {{"--emit", "304", "--not"}, 0, "if ceil(random(2)) != true\n"},
        {{"--emit", "Check Object", "--set", "object=obj_wall", "--object", "obj_player"},
         0,
         "with(obj_player) if position_meeting(0, 0, obj_wall)\n"},
        {{"--emit", "Comment", "--set", "comment=a\nb"}, 0, "//a b\n"},
        {{"--emit", "Execute Code"}, 0, ""},
        {{"--emit", "Start Block"}, 0, "{\n"},
        {{"--emit", "Else", "--other"}, 2, ""},
        {{"--emit", "Repeat", "--not"}, 2, ""},
        {{"--emit", "Test Chance", "--relative"}, 2, ""},
        {{"--emit", "Check Question", "--other"}, 2, ""},
        {{"--emit", "Check Question", "--set", "question=Don't quit?", "--not"},
         0,
         "if show_question(\"Don't quit?\") == false\n"},
    });
}

} // namespace
