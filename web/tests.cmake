# The browser edition's tests, registered in the native build: the site is built with
# emscripten into this build directory's web/ first (a fixture), then its scenes are
# compared with the desktop's and its page is driven in headless Chromium. Label "web": they test no native
# code, so the sanitizer pass leaves them out.
find_program(NODE_PROGRAM node REQUIRED)
set(WEB_SITE ${STRATOSCOPE_WEB_SITE})

add_test(NAME web_site_build COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/build-web.sh ${STRATOSCOPE_WEB_DIR})
set_tests_properties(web_site_build PROPERTIES FIXTURES_SETUP web_site LABELS web)

# The snapshot tool draws through the desktop's own start-up, so it needs a display.
add_test(NAME web_scene_identity
         COMMAND ${OWN_DISPLAY} ${NODE_PROGRAM} ${PROJECT_SOURCE_DIR}/tests/web/scene_identity_test.mjs
                 $<TARGET_FILE:stratoscope-snapshot> ${WEB_SITE})
# The page's canvas against the desktop's picture of the same state (snapshot tool again).
add_test(NAME web_desktop_match
         COMMAND ${OWN_DISPLAY} ${NODE_PROGRAM} ${PROJECT_SOURCE_DIR}/tests/web/desktop_match_test.mjs
                 $<TARGET_FILE:stratoscope-snapshot> ${WEB_SITE})
add_test(NAME web_page
         COMMAND ${NODE_PROGRAM} ${PROJECT_SOURCE_DIR}/tests/web/page_test.mjs ${WEB_SITE})
# The classroom tools: answers, links, saved pictures, true proportions, phone and
# projector layouts, the keyboard alone and axe-core (ImageMagick reads the saved PNGs).
add_test(NAME web_classroom
         COMMAND ${NODE_PROGRAM} ${PROJECT_SOURCE_DIR}/tests/web/classroom_test.mjs ${WEB_SITE})
# Without WebGL: the software renderer against the WebGL renderer in every scene and mode,
# and the page's control tests again in a Chromium that offers no WebGL (the classroom
# tools only where they touch a control or a drawing path).
add_test(NAME web_software_match
         COMMAND ${NODE_PROGRAM} ${PROJECT_SOURCE_DIR}/tests/web/software_match_test.mjs ${WEB_SITE})
add_test(NAME web_page_without_webgl
         COMMAND ${NODE_PROGRAM} ${PROJECT_SOURCE_DIR}/tests/web/page_test.mjs ${WEB_SITE} --no-webgl)
add_test(NAME web_classroom_without_webgl
         COMMAND ${NODE_PROGRAM} ${PROJECT_SOURCE_DIR}/tests/web/classroom_test.mjs ${WEB_SITE} --no-webgl)
# The web servers schools meet: wrong types, none, refused and missing files, a sub-path,
# a learning platform's frame.
add_test(NAME web_any_server
         COMMAND ${NODE_PROGRAM} ${PROJECT_SOURCE_DIR}/tests/web/any_server_test.mjs ${WEB_SITE})
# Offline and installed: visited once, used without the network; a new build replaces
# the kept files whole.
add_test(NAME web_offline
         COMMAND ${NODE_PROGRAM} ${PROJECT_SOURCE_DIR}/tests/web/offline_test.mjs ${WEB_SITE})
# A second engine: Debian's Firefox ESR opens the page and draws the block, with WebGL and
# without (it draws WebGL only with a window, so on a display of its own).
add_test(NAME web_firefox
         COMMAND ${OWN_DISPLAY} ${NODE_PROGRAM} ${PROJECT_SOURCE_DIR}/tests/web/firefox_test.mjs ${WEB_SITE})
# The student's language: every text in every language, Chromium started in Spanish, the
# choice in the link, no overflow at 360 and 1024 px.
add_test(NAME web_language
         COMMAND ${NODE_PROGRAM} ${PROJECT_SOURCE_DIR}/tests/web/language_test.mjs ${WEB_SITE})
set_tests_properties(web_language web_firefox web_offline web_any_server web_software_match web_page_without_webgl web_classroom_without_webgl PROPERTIES
                     FIXTURES_REQUIRED web_site LABELS web TIMEOUT 300)
# The answer check as a student meets it, and a sample of the look-alike table measured
# again on the page's drawings.
add_test(NAME web_fair_answers
         COMMAND ${NODE_PROGRAM} ${PROJECT_SOURCE_DIR}/tests/web/fair_answers_test.mjs ${WEB_SITE}
                 ${PROJECT_SOURCE_DIR}/data/lookalikes.txt)
# The page as students and teachers meet it: window shapes, links and Back, the keyboard
# and a screen reader, the pointer, pictures, quiz links, presenting and printing.
add_test(NAME web_everyday
         COMMAND ${NODE_PROGRAM} ${PROJECT_SOURCE_DIR}/tests/web/everyday_test.mjs ${WEB_SITE})
set_tests_properties(web_scene_identity web_desktop_match web_page web_classroom web_fair_answers web_everyday PROPERTIES FIXTURES_REQUIRED web_site LABELS web
                     TIMEOUT 300)
# The history model's answers in WebAssembly against the native ones (tests/history_dump).
add_test(NAME web_history_identity
         COMMAND ${NODE_PROGRAM} ${PROJECT_SOURCE_DIR}/tests/web/history_identity_test.mjs
                 $<TARGET_FILE:history_dump> ${WEB_SITE})
set_tests_properties(web_history_identity PROPERTIES FIXTURES_REQUIRED web_site LABELS web TIMEOUT 120)
# The draw arrays in WebAssembly against the native ones (tests/draw/draw_dump).
add_test(NAME web_draw_identity
         COMMAND ${NODE_PROGRAM} ${PROJECT_SOURCE_DIR}/tests/web/draw_identity_test.mjs
                 $<TARGET_FILE:draw_dump> ${WEB_SITE})
set_tests_properties(web_draw_identity PROPERTIES FIXTURES_REQUIRED web_site LABELS web TIMEOUT 120)
# The Histories panel driven as a user drives it; the canvas against the model's rocks.
add_test(NAME web_histories
         COMMAND ${NODE_PROGRAM} ${PROJECT_SOURCE_DIR}/tests/web/histories_test.mjs ${WEB_SITE})
set_tests_properties(web_histories PROPERTIES FIXTURES_REQUIRED web_site LABELS web TIMEOUT 300)
# Generated exercises: WebAssembly against native (tests/exercise_dump), then a student with
# a teacher's link in the page.
add_test(NAME web_exercises
         COMMAND ${NODE_PROGRAM} ${PROJECT_SOURCE_DIR}/tests/web/exercises_test.mjs
                 $<TARGET_FILE:exercise_dump> ${WEB_SITE})
set_tests_properties(web_exercises PROPERTIES FIXTURES_REQUIRED web_site LABELS web TIMEOUT 180)
# The README's pictures of generated exercises, with the worksheet tool and the site built here.
add_test(NAME make_exercise_pictures
         COMMAND ${OWN_DISPLAY} bash ${PROJECT_SOURCE_DIR}/tests/scripts/make_exercise_pictures_test.sh
                 $<TARGET_FILE:stratoscope-sheet> ${WEB_SITE})
set_tests_properties(make_exercise_pictures PROPERTIES FIXTURES_REQUIRED web_site LABELS "web;scripts" TIMEOUT 180)
