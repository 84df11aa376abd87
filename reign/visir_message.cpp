// The Grand Vizier's report at the start of a year: what last year's
// settlement did to the kingdom, told from the report fields.
#include "console/prn.h"
#include "reign/reign.h"
#include "state/state.h"

// Tells the guards' pay, the harvest and whatever else happened at the last
// settlement. Rats, births and the thefts are told only for a positive amount;
// runaways and desertion whenever they happened (-1 means they did not), even
// with a count of 0. Only prints.
void visir_message() {
    prn("\n\nВаше Величество, прибыл Главный Визирь с докладом.");
    prn("\nВизирь сообщает:");
    prn("\nЖалованье гвардии за прошлый год составило %li рублей.", abs_sod_guard);

    switch (fl_urog) {
        case 0:
            prn("\nСтрашная засуха поразила посевы. Очень неурожайный год.");
            prn("\nСобрано всего %li тонн зерна.", add_zerno);
            break;
        case 1:
            prn("\nУрожайность была низкая. Собрано %li тонн зерна.", add_zerno);
            break;
        case 2:
            prn("\nСредний по урожайности год.");
            prn("\nНаши крестьяне собрали %li тонн зерна.", add_zerno);
            break;
        case 3:
            prn("\nУрожайный год. Собрано %li тонн зерна.", add_zerno);
            break;
        case 4:
            prn("\nПролившиеся вовремя дожди обеспечили невиданно высокий урожай.");
            prn("\nАмбары ломятся от зерна - собрано %li тонн!", add_zerno);
            break;
        default:
            break;
    }

    if (eat_rat > 0) prn("\nПреступная халатность! Крысы сожрали %li тонн зерна!", eat_rat);
    if (add_krest > 0) prn("\nЧисло Ваших подданных увеличилось. Родилось %li детей.", add_krest);
    if (run_krest != -1)
        prn("\nВашим крестьянам не хватает земли. Сбежало %li человек.", run_krest);
    if (run_guard != -1) {
        prn("\nНе хватило денег на выплату денежного довольствия Вашей гвардии.");
        prn("\nДезертировало %li солдат.", run_guard);
    }
    if (grab_gold > 0) prn("\nСкандал! Из сокровищницы похищено %li кг золота!", grab_gold);
    if (grab_money > 0) prn("\nКража! Визирь похитил %li руб. и скрылся!..", grab_money);
}
