# The book's logic: portable C++, built for the target and, for the build-time packer, for the build machine.
file(GLOB QUORVEL_LOGIC_SOURCES CONFIGURE_DEPENDS
    ${QUORVEL_SOURCE_ROOT}/reader/*.cpp
    ${QUORVEL_SOURCE_ROOT}/help/*.cpp)

# page_texts.inc lives in GEN_DIR.
function(quorvel_add_logic_library name gen_dir)
    add_library(${name} STATIC ${QUORVEL_LOGIC_SOURCES})
    target_include_directories(${name} PUBLIC ${QUORVEL_SOURCE_ROOT} ${gen_dir})
    target_compile_features(${name} PUBLIC cxx_std_20)
endfunction()
