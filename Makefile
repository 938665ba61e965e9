# The commands of README: `make run` (after ./setup, which installs make itself), `make test`,
# and `make bench`, `make fuzz`.
BUILD        ?= build
BUILD_SAN    ?= build-san
BUILD_FUZZ   ?= build-fuzz
BUILD_WEB    ?= build-web
JOBS         ?= 2
# Most tests wait on real pauses of the line or on other processes, not on the processor.
TEST_JOBS    ?= 8
FUZZ_SECONDS ?= 60
EXAMPLE      := data/examples/demo.$$$$$$
CONFIGURE    := -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTABLO_WERROR=ON

.PHONY: run test bench fuzz web programs build build-san clean

run: programs
	./$(BUILD)/tablo '$(EXAMPLE)'

# Each run ends by saying why the tests it skipped were skipped.
test: build build-san web
	status=0; (cd $(BUILD) && ctest --output-on-failure -j$(TEST_JOBS)) || status=$$?; \
	  ./scripts/skipped.sh $(BUILD); exit $$status
	status=0; (cd $(BUILD_SAN) && ctest --output-on-failure -j$(TEST_JOBS)) || status=$$?; \
	  ./scripts/skipped.sh $(BUILD_SAN); exit $$status
	./scripts/browser_tests.sh $(BUILD_WEB) $(BUILD)

bench: build web
	./scripts/bench.sh $(BUILD) $(BUILD_WEB)

# Each fuzz target for FUZZ_SECONDS, with AddressSanitizer and UBSan.
fuzz:
	./scripts/setup.sh fuzz
	cmake -S . -B $(BUILD_FUZZ) $(CONFIGURE) -DTABLO_FUZZ=ON
	cmake --build $(BUILD_FUZZ) -j$(JOBS) --target fuzz
	./scripts/fuzz.sh $(BUILD_FUZZ) $(FUZZ_SECONDS)

# The editor as a web page: a folder of static files, $(BUILD_WEB)/web.
web:
	./scripts/setup.sh web
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(BUILD_WEB) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTABLO_WERROR=ON
	NODE_PATH=/usr/share/nodejs cmake --build $(BUILD_WEB) -j$(JOBS)

# Only what running needs: the two programs.
programs:
	./scripts/setup.sh run
	cmake -S . -B $(BUILD) $(CONFIGURE)
	cmake --build $(BUILD) -j$(JOBS) --target tablo tabloctl

build:
	./scripts/setup.sh test
	cmake -S . -B $(BUILD) $(CONFIGURE)
	cmake --build $(BUILD) -j$(JOBS)

build-san:
	./scripts/setup.sh test
	cmake -S . -B $(BUILD_SAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ -DTABLO_WERROR=ON -DTABLO_SANITIZE=ON -DTABLO_BENCH=OFF
	cmake --build $(BUILD_SAN) -j$(JOBS)

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ) $(BUILD_WEB)
