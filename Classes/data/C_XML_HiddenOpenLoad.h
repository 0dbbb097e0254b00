#pragma once
// "XML/HiddenBarriers.xml": what opens the hidden adventure levels 13..15 (chapters 1..3: the
// monster cards required) and the boss levels (chapter 5: adventure chapter and level to win,
// life shown on the level select, time limit in seconds).

#include <map>

struct _Hidden_Levels_Struct {
    int OpenNum = 0;      // how many of the values below are given (0..4)
    int OpenNum_1 = -10;  // -10: not given
    int OpenNum_2 = -10;
    int OpenNum_3 = -10;
    int OpenNum_4 = -10;
};

struct _HiddenChapters_Struct {
    std::map<int, _Hidden_Levels_Struct> Level_Map;
};

struct _Hiddens_Struct {
    std::map<int, _HiddenChapters_Struct> Chapter_Map;
};

class C_XML_HiddenOpenLoad {
  public:
    // Reads the file and replaces the whole content; a missing or broken file keeps it.
    void Hidden_XML_Load();

    // A chapter or level the file lacks reads OpenNum 0 and every value -10.
    int Get_OpenNum(int chapter, int level) const;
    // OpenNum_1 .. OpenNum_4 for k = 1..4; any other k gives -10.
    int Get_OpenNums(int chapter, int level, int k) const;
    // Boss level m (1..21) opens once the adventure level it names has been won: its chapter
    // (OpenNum_1, 1..3) has ALL_GuanQia_<chapter> at least OpenNum_2. Anything else stays shut.
    bool Boss_IsOpen(int m) const;

  private:
    _Hiddens_Struct Hiddens_Data;
};

extern C_XML_HiddenOpenLoad ALL_LS_Hiddens_XML;
