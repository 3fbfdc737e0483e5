/*
 * Fills the scenario's node list with one interrogation, written as a graph of dialogue nodes.
 * Each node names its successors by id, so the order of play comes from these links and not from
 * the position in the list. The story runs along a common trunk and splits at six choices into
 * soft, smash and, from the second choice on, punch branches. The first five splits join the trunk
 * again after the suspect's answer, while the last one decides how the case ends. Renaming an id
 * means changing every node that points to it.
 */
#include "game/Scenario1En.h"

#include <string>
#include <utility>

#include "runtime/ClassBuilder.h"
#include "runtime/Ref.h"

namespace game {

void Scenario1En::construct() {
    // The base runs first, so that whatever it sets cannot overwrite the level and the nodes set
    // below.
    ScenarioData::construct();
    level = 1;
    // Emptied before filling, so the list holds these nodes alone and a second call does not
    // append a duplicate of every id.
    array.clear();
    using Labels = DialogData::Labels;
    // Appends one node, taking its parts by value and moving them into the new DialogData. Talk,
    // smash and punch nodes leave out the last argument and so carry no labels. For a choice, the
    // labels stand in the same order as the successor ids and must match them in number.
    auto node = [this](std::string id, int32_t type, std::string text, Labels next,
                       std::optional<Labels> choice = std::nullopt) {
        array.push_back(runtime::make<DialogData>(std::move(id), type, std::move(text),
                                                  std::move(next), std::move(choice)));
    };

    node("Intro 1", DialogData::TALK_PLAYER,
         "Good evening. I'm the officer in charge of this case.\nSit down and listen.",
         {"Intro 2"});
    node("Intro 2", DialogData::TALK_ENEMY,
         "I have nothing to hide, officer. Ask whatever you please.", {"Intro 3"});
    node("Intro 3", DialogData::TALK_PLAYER, "Mirela Tosk was found dead in the north forest.",
         {"Intro 4"});
    node("Intro 4", DialogData::TALK_ENEMY,
         "A sad thing. The forest north of Brennoc is old and dark, and people who wander in there "
         "get lost.",
         {"Intro 5"});
    node("Intro 5", DialogData::TALK_PLAYER,
         "Three witnesses saw you lead a ritual in that forest on that night", {"Intro 6"});
    node("Intro 6", DialogData::TALK_ENEMY, "I pray in the forest often. It is my duty.",
         {"Intro 7"});
    // The one choice with two options: there is no punch yet. The label is separate from the line
    // then spoken: "STOP LYING!!!" leads to "Smash 1", whose text is "Enough lies!!", so a change
    // of wording may be needed in both places.
    node("Intro 7", DialogData::CHOICE, "", {"Smooth 1", "Smash 1"},
         Labels{"Please elaborate more.", "STOP LYING!!!"});
    node("Smooth 1", DialogData::TALK_PLAYER,
         "Tell me about that ritual. What happened there, exactly?", {"JH 1"});
    node("Smash 1", DialogData::TALK_PLAYER, "Enough lies!!", {"S1"});
    // An action node stands between the player's line and the suspect's reaction: "Smash 1" leads
    // to "S1", and that to "JB 1". Its single successor is where the dialogue resumes after the
    // effect.
    node("S1", DialogData::SMASH, "", {"JB 1"});
    node("JB 1", DialogData::TALK_ENEMY,
         "Calm yourself, officer. We drove the sickness out of her. The whips only touch the "
         "spirit.",
         {"Intro 8"});
    node("JH 1", DialogData::TALK_ENEMY,
         "She had a spirit in her. So we tied her to a tree, and whipped it out of her.",
         {"Intro 8"});
    // From here on the options keep the order soft, smash, punch. The third one, for example, goes
    // through "Punch 1", "P1" and "JK 1".
    node("Intro 8", DialogData::CHOICE, "", {"Smooth 2", "Smash 2", "Punch 1"},
         Labels{"Whip them?", "YOU'RE A MAD OLD MAN!", "DAMN YOU OLD MAN!"});
    node("Smooth 2", DialogData::TALK_PLAYER, "Whip her?!", {"JH 2"});
    node("Smash 2", DialogData::TALK_PLAYER, "You're a mad old man!", {"S2"});
    node("S2", DialogData::SMASH, "", {"JB 2"});
    node("Punch 1", DialogData::TALK_PLAYER, "Damn you old man!", {"P1"});
    node("P1", DialogData::PUNCH, "", {"JK 1"});
    node("JK 1", DialogData::TALK_ENEMY,
         "Ugh... hit me as you like. The spirits saw what she was, and so did I...", {"Intro 9"});
    node("JB 2", DialogData::TALK_ENEMY,
         "Mad? The whole village begged for that ritual. I only did what they wanted.",
         {"Intro 9"});
    node("JH 2", DialogData::TALK_ENEMY,
         "The whip is the old way. A spirit must feel pain before it goes.", {"Intro 9"});
    // The three branches meet here again, so the lines from this point must make sense after a
    // calm question, a smash and a punch alike.
    node("Intro 9", DialogData::TALK_PLAYER, "Go on. Speak.", {"Intro 10"});
    node("Intro 10", DialogData::TALK_ENEMY,
         "By dawn she was quiet. I left her by the tree to rest and walked home alone.",
         {"Intro 11"});
    node("Intro 11", DialogData::TALK_PLAYER, "She was found near that tree with her neck broken.",
         {"Intro 12"});
    node("Intro 12", DialogData::TALK_ENEMY, "Then the spirit took her with it. It happens.",
         {"Intro 13"});
    node("Intro 13", DialogData::CHOICE, "", {"Smooth 3", "Smash 3", "Punch 2"},
         Labels{"Are you have no remorse?", "How could you kill someone so easily?",
                "DAMN YOUR ANCESTOR !"});
    node("Smooth 3", DialogData::TALK_PLAYER, "Do you feel any remorse?", {"JH 3"});
    node("Smash 3", DialogData::TALK_PLAYER, "How can you speak of death so calmly?", {"S3"});
    node("S3", DialogData::SMASH, "", {"JB 3"});
    node("Punch 2", DialogData::TALK_PLAYER, "Damn your ancestors!", {"P2"});
    node("P2", DialogData::PUNCH, "", {"JK 2"});
    node("JH 3", DialogData::TALK_ENEMY,
         "Remorse is for the ones who doubt. I have served Brennoc forty years, never doubting.",
         {"Intro 14"});
    node("JB 3", DialogData::TALK_ENEMY,
         "I did not kill her. The spirit did. I only opened a door for it to leave.", {"Intro 14"});
    node("JK 2", DialogData::TALK_ENEMY,
         "Leave my ancestors out of this! They taught me the ritual, and their ritual has never "
         "failed.",
         {"Intro 14"});
    node("Intro 14", DialogData::TALK_PLAYER, "Who else was out in the forest with you?",
         {"Intro 15"});
    node("Intro 15", DialogData::TALK_ENEMY, "No one. The spirit does not like crowds.",
         {"Intro 16"});
    // The second and third options name the action nodes directly, so no player line comes first:
    // "*Smash Tables*" goes straight to "S4" and then to the suspect's answer in "JB 4". Only the
    // soft option passes through a spoken line.
    node("Intro 16", DialogData::CHOICE, "", {"Smooth 4", "S4", "P3"},
         Labels{"....", "*Smash Tables*", "*Punch*"});
    node("Smooth 4", DialogData::TALK_PLAYER, "Really?", {"JH 4"});
    node("Smash 4", DialogData::TALK_PLAYER, "", {"S4"});
    node("S4", DialogData::SMASH, "", {"JB 4"});
    node("Punch 3", DialogData::TALK_PLAYER, "", {"P3"});
    node("P3", DialogData::PUNCH, "", {"JK 3"});
    node("JK 3", DialogData::TALK_ENEMY,
         "Ahh! You strike an old man for the truth? Then hear it, and be done with it.",
         {"Intro 17"});
    node("JB 4", DialogData::TALK_ENEMY,
         "All right! All right, I will tell you.\nShe was not the first one. The forest has taken "
         "many before her.",
         {"Intro 17"});
    node("JH 4", DialogData::TALK_ENEMY,
         "You're patient, officer. So I will be honest. She was not the first.", {"Intro 17"});
    node("Intro 17", DialogData::TALK_PLAYER,
         "Not the first? Who are the others? Give me their names, Gorrivan.", {"Intro 18"});
    node("Intro 18", DialogData::TALK_ENEMY, "....", {"Choice 19"});
    // The id breaks the "Intro" numbering, so "Intro 18" has to name it exactly like this.
    node("Choice 19", DialogData::CHOICE, "", {"Smooth 5", "Smash 5", "Punch 4"},
         Labels{"Just cooperate", "ANSWER ME,  OLDMAN!!!", "ADMIT IT, GODDAMN OLDMAN!!!"});
    node("Punch 4", DialogData::TALK_PLAYER, "Admit it, damn you old man!", {"P4"});
    node("P4", DialogData::PUNCH, "", {"JK 4"});
    node("Smash 5", DialogData::TALK_PLAYER, "Answer me, old man!!", {"S5"});
    node("S5", DialogData::SMASH, "", {"JB 5"});
    node("Smooth 5", DialogData::TALK_PLAYER, "Just cooperate and this can end tonight.", {"JH 5"});
    node("JH 5", DialogData::TALK_ENEMY, "Ten of them, over the years. Each taken in the same way.",
         {"Intro 20"});
    node("JB 5", DialogData::TALK_ENEMY,
         "Fine! Ten people went into that forest with me and never came back out. She was only the "
         "last of them.",
         {"Intro 20"});
    node("JK 4", DialogData::TALK_ENEMY,
         "Stop! I admit it! Ten souls before her, all of them given to the forest, every one by my "
         "own hands.",
         {"Intro 20"});
    // The last split, whose branches do not meet again. The smash goes through "S6" to "CB" and
    // the punch through "P5" to "CK", neither of which is a node of this list, so the dialogue
    // stops there. Only the soft option continues with more talk. A player who punches at every
    // chance passes "P1" to "P5", five punches in all.
    node("Intro 20", DialogData::CHOICE, "", {"Smooth 6", "Smash 6", "Punch 5"},
         Labels{"No one report us about it?", "10 PEOPLE ?", "*PUNCH*"});
    node("Smooth 6", DialogData::TALK_PLAYER, "And still no one reported it to us?", {"JH 6"});
    node("Smash 6", DialogData::TALK_PLAYER, "Ten people?", {"S6"});
    node("S6", DialogData::SMASH, "", {"CB"});
    node("Punch 5", DialogData::TALK_PLAYER, "You monster! Enough!", {"P5"});
    node("P5", DialogData::PUNCH, "", {"CK"});
    node("JH 6", DialogData::TALK_ENEMY,
         "Who would? The head of Brennoc knew it and he kept quiet.", {"Intro 21a"});
    // The suspect keeps talking here, so two of his nodes follow each other without a player line
    // in between. The same happens with "Intro 23" and "Intro 24".
    node("Intro 21a", DialogData::TALK_ENEMY, "Most were outsiders, you see.", {"Intro 22"});
    node("Intro 22", DialogData::TALK_PLAYER,
         "Then you will tell me where each one of them lies buried now.", {"Intro 23"});
    node("Intro 23", DialogData::TALK_ENEMY, "Beneath the old trees north.", {"Intro 24"});
    // The end of the soft branch. Its successor is an ending id and not a node added above.
    node("Intro 24", DialogData::TALK_ENEMY, "Take me there at dawn. I will show you each grave.",
         {"ENDING7"});
}

// The class description is built on the first call and kept in a static, so every caller gets the
// same object. Asking the base for its own description first makes sure the parent exists before
// this one links to it. The registered constructor takes no arguments.
runtime::ClassInfo& Scenario1En::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("game.Scenario1En", &ScenarioData::staticClassInfo());
        runtime::ClassBuilder<Scenario1En>(i).constructor<>();
        return i;
    }();
    return info;
}

}  // namespace game
