// UndoFixture.h: a test document whose undo steps take their bytes from the test's own
// snapshot service, with the undo list empty before and after each test; and the same
// with the program's command pool, for tests that run commands by name.
#pragma once

#include "commands/pool/DocFlexCommmander.h"
#include "document/Snapshots.h"
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "files/native/NativeSnapshots.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

// `Service` is the snapshot service the steps use: NativeSnapshots for the real file
// bytes, FieldSnapshots or ContentSnapshots for a few fields.
template <class Service>
class UndoFixture : public testing::Test
{
protected:
    explicit UndoFixture(std::unique_ptr<Doc> made) : hook(&snapshots), doc(std::move(made))
    {
        TheUndoManager().Clear();
    }
    ~UndoFixture() override { TheUndoManager().Clear(); }

    Service snapshots;
    ScopedSnapshots hook;
    std::unique_ptr<Doc> doc;
};

// The pool's commands run on the document and are undone from its native bytes.
class PoolUndoFixture : public UndoFixture<NativeSnapshots>
{
protected:
    explicit PoolUndoFixture(std::unique_ptr<Doc> made) : UndoFixture(std::move(made))
    {
        RegisterPoolCommands(pool);
    }
    bool Run(const char* name) { return pool.ExecuteByName(name, doc.get()); }

    DocFlexCommmander& pool = DocFlexCommmander::Get();
};
