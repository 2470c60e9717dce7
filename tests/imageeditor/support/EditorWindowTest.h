#pragma once
// The fixture of the image editor window's tests: the cursors and picture formats registered,
// a program image editor of 900 x 640, and the ways in.

#include "imageeditor/APIForImagesReg.h"
#include "imageeditor/FVelmoranImageEditor.h"
#include "imaging/layers/XGR32_LayerCursors.h"

#include <QAction>
#include <gtest/gtest.h>

#include <memory>

class TEditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadCursorSet();
        RegisterImageFormats();
        Editor = std::make_unique<TVelmoranImageEditor>();
        Editor->resize(900, 640);
    }
    void TearDown() override
    {
        Editor.reset();
        UnregisterImageFormats();
    }

    TImageEditorDocument& Doc() { return Editor->Document(); }
    void Trigger(TImgAction a) { Editor->Action(a)->trigger(); }

    std::unique_ptr<TVelmoranImageEditor> Editor;
};
