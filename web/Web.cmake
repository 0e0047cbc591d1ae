# The browser build (WebAssembly, through Debian's emscripten): the targets that the desktop build
# finds as Debian packages, made from the static libraries scripts/web.sh builds into
# QUILLORN_WEB_PREFIX, then the page and, with QUILLORN_WEB_TESTS, the logic tests for node.
set(QUILLORN_WEB_PREFIX "${CMAKE_SOURCE_DIR}/.cache/web/prefix" CACHE PATH "Where scripts/web.sh installed the libraries")
option(QUILLORN_WEB_TESTS "Build the logic tests for node" OFF)
set(QUILLORN_WEB_FONTS
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
    /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf
    /usr/share/fonts/truetype/wqy/wqy-microhei.ttc
    /usr/share/fonts/truetype/tlwg/Loma-Bold.ttf)

function(quillorn_web_library target file include)
    set(path "${QUILLORN_WEB_PREFIX}/lib/${file}")
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "${path} is missing: scripts/web.sh builds it")
    endif()
    add_library(${target} STATIC IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${path}"
        INTERFACE_INCLUDE_DIRECTORIES "${QUILLORN_WEB_PREFIX}/include/${include}"
        INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

quillorn_web_library(SDL2::SDL2 libSDL2.a SDL2)
quillorn_web_library(quillorn_web_z libz.a "")
quillorn_web_library(quillorn_web_png libpng.a "" quillorn_web_z)
quillorn_web_library(Freetype::Freetype libfreetype.a freetype2 quillorn_web_png)
quillorn_web_library(quillorn_web_harfbuzz libharfbuzz.a "" Freetype::Freetype)
quillorn_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2 quillorn_web_harfbuzz Freetype::Freetype SDL2::SDL2)
quillorn_web_library(SDL2_image::SDL2_image libSDL2_image.a SDL2 SDL2::SDL2)
quillorn_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a SDL2 SDL2::SDL2)
quillorn_web_library(SQLite::SQLite3 libsqlite3.a "")
quillorn_web_library(PkgConfig::FRIBIDI libfribidi.a fribidi)
quillorn_web_library(quillorn_imgui libimgui.a imgui Freetype::Freetype SDL2::SDL2)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${QUILLORN_WEB_PREFIX}/include")

# Every file of the game: <coroutine> from web/include, and no warning that it is the older one.
add_compile_options(-Wno-deprecated-experimental-coroutine)
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/include)
# SDL2's sound calls two helpers of emscripten's that are linked only when asked for (named in a
# file: their names start with a dollar sign, which the shell would take).
add_link_options(-sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/library-funcs.json)

# The page: build-web/site/ holds index.html, quillorn.js, quillorn.wasm and quillorn.data (the
# content folder and the four fonts, laid where the desktop finds them).
function(quillorn_web_page target)
    set(site "${CMAKE_BINARY_DIR}/site")
    # SHELL: keeps the repeated flag, which CMake would otherwise fold into one.
    set(preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
    foreach(font ${QUILLORN_WEB_FONTS})
        list(APPEND preload "SHELL:--preload-file ${font}@${font}")
    endforeach()
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${site}" SUFFIX ".js")
    target_link_options(${target} PRIVATE
        -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0
        "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
        -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
        --pre-js "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/page.js" ${preload})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/page.js")
    file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${assets})
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/index.html" "${site}/index.html")
endfunction()

# The logic tests, one program per folder of tests/ as on the desktop, run by node. They see the
# machine's own files (the content folder, the fonts, temporary folders) and its environment.
# The folders listed here are those whose tests do not need a second process, a window system or
# the desktop's write-ahead log.
set(QUILLORN_WEB_TEST_FOLDERS engine core snake food bots controls progress customisation rewards publisher game sound
    arena render app)
# Tests of what only the desktop has, left out under node, each for its reason:
# - a second process (fork), a thread, or a second program holding the file's lock: a page has none;
# - breaking the content folder through the throwing std::filesystem calls, one of which fails
#   under node and ends the program (the browser build has no exceptions);
# - SDL's dummy sound driver, which needs a thread (the page's own driver does not);
# - the browser's clipboard, which node does not have;
# - messages taken from stderr more than once in a test: GoogleTest's capture of the standard error
#   sees only the first under emscripten.
set(QUILLORN_WEB_SKIP_engine "-PlayerPrefsTest.AKillAtAnyMomentKeepsEveryCommittedRecord:PlayerPrefsTest.ALockHeldForAMomentAtStartUpIsWaitedFor:PlayerPrefsTest.ALockedFileFailsTheSaveOnceAndKeepsTheChangesForTheNextSave:PlayerPrefsTest.AnUnusableDataFolderKeepsPreferencesInMemoryAndSaysSoOnce:PlayerPrefsTest.ADamagedFileIsMovedAsideAndTheGameStartsOnDefaults:PlayerPrefsTest.ASecondCopyOnTheSameFolderPlaysInMemoryAndSaysSo:PlayerPrefsTest.AStoreFromANewerVersionIsLeftUntouched:PlayerPrefsTest.CappedTextsAreCutWhenTheyLoadAndKeptWhole")
set(QUILLORN_WEB_SKIP_sound "-AudioDeviceTest.*")
set(QUILLORN_WEB_SKIP_publisher "-SharingTest.SharingTheScorePutsItOnTheClipboardAndTheToastSaysSoWithoutTakingTheMenu:ReminderBookTest.ADamagedScheduleIsSetAsideWithOneLineAndTheGameStartsAFreshOne")
set(QUILLORN_WEB_SKIP_app "-HeadlessTest.AnUnwritableDumpStopsTheRunBeforeItPlays:RequiredContent.EachBrokenFolderGivesOneLineNamingFileAndKey")

function(quillorn_web_tests)
    quillorn_web_library(GTest::gtest libgtest.a "")
    quillorn_web_library(GTest::gtest_main libgtest_main.a "" GTest::gtest)
    add_library(quillorn_web_allocation_counter OBJECT ${CMAKE_SOURCE_DIR}/tests/AllocationCounter.cpp)
    target_include_directories(quillorn_web_allocation_counter PUBLIC ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(quillorn_web_allocation_counter PRIVATE quillorn_options)
    foreach(name ${QUILLORN_WEB_TEST_FOLDERS})
        file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp)
        # The desktop notifications talk to a session bus of their own making: none in a browser.
        list(FILTER sources EXCLUDE REGEX "/DesktopNotifier_test\\.cpp$")
        if(NOT sources)
            continue()
        endif()
        add_executable(web_test_${name} ${sources})
        target_include_directories(web_test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
        target_link_libraries(web_test_${name} PRIVATE quillorn_core GTest::gtest GTest::gtest_main)
        if(name STREQUAL "engine" OR name STREQUAL "arena")
            target_link_libraries(web_test_${name} PRIVATE quillorn_web_allocation_counter)
        endif()
        # One file (node's loader cannot fetch a file path), the machine's files, the exit code.
        target_link_options(web_test_${name} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1 -sEXIT_RUNTIME=1
            --pre-js "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/node-env.js")
        set_property(TARGET web_test_${name} APPEND PROPERTY LINK_DEPENDS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/node-env.js")
        set(filter "${QUILLORN_WEB_SKIP_${name}}")
        add_test(NAME web_${name} COMMAND node $<TARGET_FILE:web_test_${name}> --gtest_brief=1
            "--gtest_filter=*${filter}")
        set_tests_properties(web_${name} PROPERTIES TIMEOUT 900
            ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;QUILLORN_ASSETS=${CMAKE_SOURCE_DIR}/assets")
    endforeach()
endfunction()
